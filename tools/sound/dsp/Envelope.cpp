#include "dsp/Envelope.h"

namespace snd {

namespace {
constexpr double kToOnePercent = 4.605170185988091;  // ln(100)
}

float Adsr::at(double t, double gate) const {
    auto held = [this](double x) {
        if (x < 0.0) return 0.0;
        if (x < attack) return x / attack;
        const double d = x - attack;
        return sustain + (1.0 - sustain) * std::exp(-kToOnePercent * d / decay);
    };
    if (t < gate) return static_cast<float>(held(t));
    const double level = held(gate);
    return static_cast<float>(level * std::exp(-kToOnePercent * (t - gate) / release));
}

float Breakpoints::at(double t) const {
    if (points_.empty()) return 0.0f;
    if (t <= points_.front().first) return static_cast<float>(points_.front().second);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const auto& [t1, v1] = points_[i];
        if (t <= t1) {
            const auto& [t0, v0] = points_[i - 1];
            const double span = t1 - t0;
            return static_cast<float>(span <= 0.0 ? v1 : v0 + (v1 - v0) * (t - t0) / span);
        }
    }
    return static_cast<float>(points_.back().second);
}

}  // namespace snd
