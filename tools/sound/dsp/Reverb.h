#pragma once
// Time-based effects: a feedback delay and a Schroeder-Moorer room (parallel damped combs
// into series all-passes), enough to put the instruments in a small, friendly space.
#include <cstddef>
#include <vector>

#include "dsp/Signal.h"

namespace snd {

class DelayLine {
  public:
    explicit DelayLine(std::size_t length) : buf_(length ? length : 1, 0.0f) {}
    float read() const { return buf_[pos_]; }
    void write(float x) {
        buf_[pos_] = x;
        if (++pos_ == buf_.size()) pos_ = 0;
    }

  private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
};

// Stereo echo whose repeats alternate between the sides.
class PingPongDelay {
  public:
    PingPongDelay(double seconds, double feedback, double damping);
    void process(float inL, float inR, float& outL, float& outR);

  private:
    DelayLine left_, right_;
    double feedback_, damp_;
    double lpL_ = 0.0, lpR_ = 0.0;
};

class Reverb {
  public:
    // size 0..1 (decay), damping 0..1 (darker tails), width 0..1.
    Reverb(double size, double damping, double width = 1.0);
    void process(float inL, float inR, float& outL, float& outR);

    // Wet signal of a whole clip (same channel count as the input).
    Clip wet(const Clip& in);

  private:
    struct Comb {
        DelayLine line;
        double store = 0.0;
    };
    struct Allpass {
        DelayLine line;
    };
    std::vector<Comb> combL_, combR_;
    std::vector<Allpass> apL_, apR_;
    double feedback_, damp_, width_;
};

}  // namespace snd
