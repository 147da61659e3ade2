#include "dsp/Oscillator.h"

#include <cmath>

namespace snd {

namespace {

// Polynomial correction around a discontinuity; t is the phase, dt the phase step.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::tick(double freq) {
    const double dt = std::fabs(freq) / kSampleRate;
    const double t = phase_;
    double out = 0.0;
    switch (wave_) {
        case Wave::Sine:
            out = std::sin(kTwoPi * t);
            break;
        case Wave::Saw:
            out = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Wave::Square: {
            out = t < width_ ? 1.0 : -1.0;
            out += polyBlep(t, dt);
            double t2 = t + 1.0 - width_;
            t2 -= std::floor(t2);
            out -= polyBlep(t2, dt);
            break;
        }
        case Wave::Triangle: {
            // Leaky integration of a band-limited square gives a clean triangle.
            double sq = t < 0.5 ? 1.0 : -1.0;
            sq += polyBlep(t, dt);
            double t2 = t + 0.5;
            t2 -= std::floor(t2);
            sq -= polyBlep(t2, dt);
            triState_ = 4.0 * dt * sq + (1.0 - 0.0005) * triState_;
            out = triState_;
            break;
        }
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(out);
}

double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace snd
