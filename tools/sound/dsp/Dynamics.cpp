#include "dsp/Dynamics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace snd {

Compressor::Compressor(double thresholdDb, double ratio, double attack, double release)
    : threshold_(thresholdDb),
      ratio_(ratio),
      attackCoef_(std::exp(-1.0 / (attack * kSampleRate))),
      releaseCoef_(std::exp(-1.0 / (release * kSampleRate))) {}

double Compressor::gainFor(double level) {
    const double coef = level > envelope_ ? attackCoef_ : releaseCoef_;
    envelope_ = coef * envelope_ + (1.0 - coef) * level;
    const double db = gainToDb(envelope_);
    const double knee = 6.0;
    const double over = db - threshold_;
    double reduction = 0.0;
    if (over > knee / 2)
        reduction = over * (1.0 - 1.0 / ratio_);
    else if (over > -knee / 2)
        reduction = (1.0 - 1.0 / ratio_) * (over + knee / 2) * (over + knee / 2) / (2 * knee);
    return dbToGain(-reduction);
}

void Compressor::process(Clip& clip, std::size_t begin, std::size_t end) {
    end = std::min(end, clip.frames());
    for (std::size_t i = begin; i < end; ++i) {
        double level = 0.0;
        for (const Mono& m : clip.channels) level = std::max(level, static_cast<double>(std::fabs(m[i])));
        const float g = static_cast<float>(gainFor(level));
        for (Mono& m : clip.channels) m[i] *= g;
    }
}

void limitPeaks(Clip& clip, double ceilingDb, double lookahead, double release) {
    const std::size_t n = clip.frames();
    const float ceiling = static_cast<float>(dbToGain(ceilingDb));
    // The gain each frame needs on its own.
    std::vector<float> need(n, 1.0f);
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        float p = 0.0f;
        for (const Mono& m : clip.channels) p = std::max(p, std::fabs(m[i]));
        if (p > ceiling) {
            need[i] = ceiling / p;
            any = true;
        }
    }
    if (!any) return;
    // Each peak pulls the gain down along a ramp that reaches it `ahead` frames early; then the
    // gain recovers no faster than the release allows. Never above what a frame needs.
    const std::size_t ahead = std::max<std::size_t>(1, toSamples(lookahead));
    const double recover = 1.0 - std::exp(-1.0 / (release * kSampleRate));
    double g = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double target = 1.0;
        for (std::size_t k = 0; k <= ahead && i + k < n; ++k)
            target = std::min(target, need[i + k] + (1.0 - need[i + k]) * static_cast<double>(k) / ahead);
        g = std::min(target, g + (1.0 - g) * recover);
        for (Mono& m : clip.channels) m[i] *= static_cast<float>(g);
    }
}

}  // namespace snd
