#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace plat {

// The program's random source: uniform in [0, 1). Tests seed it for repeatable runs.
class Random {
  public:
    static Random& main();

    explicit Random(std::uint64_t seed = 0x5eed);
    void seed(std::uint64_t s);
    double next();  // [0, 1)
    // Tests may force the values returned next (queued in order); the generator resumes after.
    void pushFixed(double v);

  private:
    std::mt19937_64 _engine;
    std::vector<double> _fixed;
};

// Shorthand for Random::main().next(), the equivalent of the runtime's Math.random().
inline double random01() {
    return Random::main().next();
}

}  // namespace plat
