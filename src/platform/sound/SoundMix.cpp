#include "platform/sound/SoundMix.h"

#include <algorithm>
#include <cmath>

namespace plat {

StereoGain stereoGain(double level, double pan) {
    if (!std::isfinite(level) || level < 0) level = 0;
    if (!std::isfinite(pan)) pan = 0;
    pan = std::clamp(pan, -1.0, 1.0);
    StereoGain g;
    g.left = static_cast<float>(level * std::min(1.0, 1.0 - pan));
    g.right = static_cast<float>(level * std::min(1.0, 1.0 + pan));
    return g;
}

namespace {
float dbToGain(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

// The limiter's gain for a peak of `level` (linear): 1 below the knee, then a bend whose output
// rises ever more slowly and meets the ceiling at the knee's top, and the ceiling beyond.
float kneeGain(float level) {
    constexpr double t = MasterBus::kCeilingDb, w = MasterBus::kKneeDb;
    const double in = 20.0 * std::log10(static_cast<double>(level));
    double out = t;
    if (in < t + w / 2) out = in - (in - t + w / 2) * (in - t + w / 2) / (2 * w);
    return dbToGain(out - in);
}
}  // namespace

MasterBus::MasterBus(int rate, double gainDb)
    : _gain(dbToGain(gainDb)),
      _kneeStart(dbToGain(kCeilingDb - kKneeDb / 2)),
      _release(static_cast<float>(std::exp(-1000.0 / (kReleaseMs * std::max(1, rate))))) {}

void MasterBus::process(const float* in, std::int16_t* out, std::size_t frames, int channels) {
    if (channels <= 0) return;
    const auto n = static_cast<std::size_t>(channels);
    for (std::size_t f = 0; f < frames; ++f, in += n, out += n) {
        float peak = 0;
        for (std::size_t c = 0; c < n; ++c) peak = std::max(peak, std::fabs(in[c]));
        peak *= _gain;
        const float wanted = peak > _kneeStart ? kneeGain(peak) : 1.0f;
        // Down at once, so no peak passes; back up slowly, so the gain does not flutter.
        _limit = wanted < _limit ? wanted : wanted + (_limit - wanted) * _release;
        const float g = _gain * _limit;
        for (std::size_t c = 0; c < n; ++c) {
            const float v = std::clamp(in[c] * g * 32768.0f, -32768.0f, 32767.0f);
            out[c] = static_cast<std::int16_t>(std::lrint(v));
        }
    }
}

double MasterBus::reductionDb() const {
    return -20.0 * std::log10(static_cast<double>(std::max(_limit, 1e-9f)));
}

}  // namespace plat
