#pragma once
// Builds a mono sound out of timed pieces, with an optional small room added at the end.
#include <cmath>

#include "dsp/Reverb.h"
#include "dsp/Signal.h"

namespace snd {

class Layer {
  public:
    // room 0..1 is the reverb's size; wet 0 leaves the sound dry.
    explicit Layer(Clip& out, double room = 0.35, float wet = 0.0f) : out_(out), room_(room), wet_(wet) {}

    void add(double seconds, const Mono& piece, float gain) {
        mixInto(out_.channels[0], piece, static_cast<long>(std::lround(seconds * kSampleRate)), gain);
    }

    // Adds the room to everything placed so far.
    void finish() {
        if (wet_ <= 0.0f) return;
        Reverb reverb(room_, 0.5, 1.0);
        const Clip wet = reverb.wet(out_);
        for (std::size_t i = 0; i < out_.frames(); ++i) out_.channels[0][i] += wet_ * wet.channels[0][i];
    }

  private:
    Clip& out_;
    double room_;
    float wet_;
};

}  // namespace snd
