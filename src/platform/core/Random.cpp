#include "platform/core/Random.h"

namespace plat {

Random& Random::main() {
    static Random r(static_cast<std::uint64_t>(std::random_device{}()));
    return r;
}

Random::Random(std::uint64_t seed) : _engine(seed) {}

void Random::seed(std::uint64_t s) {
    _engine.seed(s);
    _fixed.clear();
}

double Random::next() {
    if (!_fixed.empty()) {
        double v = _fixed.front();
        _fixed.erase(_fixed.begin());
        return v;
    }
    // 53 random bits give every double in [0, 1) on the grid 2^-53.
    return static_cast<double>(_engine() >> 11) * (1.0 / 9007199254740992.0);
}

void Random::pushFixed(double v) {
    _fixed.push_back(v);
}

}  // namespace plat
