#pragma once
// Small deterministic random source (splitmix64). Every sound owns one, seeded from its name,
// so the output does not depend on thread scheduling and is the same on every build.
#include <cstdint>
#include <string_view>

namespace snd {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Seed derived from a name (FNV-1a) mixed with a fixed project seed.
    static Rng forName(std::string_view name, std::uint64_t salt = 0) {
        std::uint64_t h = 1469598103934665603ull;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return Rng(h ^ (0x51ca7e5eedull + salt * 0x9e3779b97f4a7c15ull));
    }

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1).
    double bipolar() { return 2.0 * uniform() - 1.0; }
    int below(int n) { return static_cast<int>(uniform() * n); }

  private:
    std::uint64_t state_;
};

}  // namespace snd
