#pragma once
// Amplitude envelopes: a classic ADSR for notes and a breakpoint curve for effects.
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace snd {

// Attack (linear, s), decay (exponential towards sustain, time to ~1 %), sustain level,
// release (exponential, time to ~1 %). The gate is the note's held length.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;

    float at(double t, double gate) const;
    double length(double gate) const { return gate + release; }
};

// Piecewise-linear curve through (time, level) points; before the first point it holds the
// first level, after the last the last level.
class Breakpoints {
  public:
    Breakpoints(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
    float at(double t) const;
    double end() const { return points_.empty() ? 0.0 : points_.back().first; }

  private:
    std::vector<std::pair<double, double>> points_;
};

// exp(-t / tau) written as the time to fall by 60 dB, the way decays are usually quoted.
inline float decay60(double t, double t60) {
    return static_cast<float>(std::exp(-6.9077552789821 * t / t60));
}

}  // namespace snd
