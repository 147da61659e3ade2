#include "dsp/Dynamics.h"

#include <algorithm>
#include <cmath>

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

}  // namespace snd
