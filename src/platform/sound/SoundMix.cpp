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
inline std::int16_t scaled(std::int16_t sample, float gain) {
    float v = static_cast<float>(sample) * gain;
    v = std::clamp(v, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
}
}  // namespace

void applyGain(std::int16_t* samples, std::size_t sampleCount, int channels, StereoGain gain) {
    if (channels <= 0) return;
    if (gain.left == 1.0f && gain.right == 1.0f) return;
    const float mean = (gain.left + gain.right) * 0.5f;
    if (channels == 2) {
        // The mixer's own layout: a tight loop over left/right pairs.
        std::size_t i = 0;
        for (; i + 1 < sampleCount; i += 2) {
            samples[i] = scaled(samples[i], gain.left);
            samples[i + 1] = scaled(samples[i + 1], gain.right);
        }
        if (i < sampleCount) samples[i] = scaled(samples[i], gain.left);
        return;
    }
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const int c = static_cast<int>(i % static_cast<std::size_t>(channels));
        const float g = channels == 1 ? mean : c == 0 ? gain.left : c == 1 ? gain.right : mean;
        samples[i] = scaled(samples[i], g);
    }
}

}  // namespace plat
