#pragma once
// Noise colours, all drawn from the owning sound's Rng.
#include "dsp/Rng.h"

namespace snd {

inline float whiteNoise(Rng& rng) {
    return static_cast<float>(rng.bipolar());
}

// Pink (-3 dB/octave) noise from a bank of first-order filters (Kellet's economy method).
class PinkNoise {
  public:
    float tick(Rng& rng) {
        const double w = rng.bipolar();
        b0_ = 0.99765 * b0_ + w * 0.0990460;
        b1_ = 0.96300 * b1_ + w * 0.2965164;
        b2_ = 0.57000 * b2_ + w * 1.0526913;
        return static_cast<float>((b0_ + b1_ + b2_ + w * 0.1848) * 0.25);
    }

  private:
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// Brown (-6 dB/octave) noise: leaky integrated white noise.
class BrownNoise {
  public:
    float tick(Rng& rng) {
        y_ = 0.995 * y_ + 0.06 * rng.bipolar();
        return static_cast<float>(y_ * 1.5);
    }

  private:
    double y_ = 0.0;
};

}  // namespace snd
