#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Per-side gains of a channel: the level times a balance pan (-1 left only, 0 both sides at the
// full level, 1 right only).
struct StereoGain {
    float left = 1;
    float right = 1;
};

StereoGain stereoGain(double level, double pan);

// The end of the mix: the voices' sum (floating point, 1.0 is full scale) at the master's gain,
// then a soft limiter, then 16-bit samples. The limiter is a gain shared by all channels: above
// the knee it bends the peaks down towards the ceiling, falls at once when a peak needs it and
// rises back slowly, so the output never passes the ceiling and never clips, however many loud
// voices meet. Below the knee the sum passes at the master's gain alone.
class MasterBus {
  public:
    // The sound files are mastered for this gain (the loudest jingles are played at 0.3 and peak
    // near -6 dBFS through it); a single sound at its caller's level stays below the knee.
    static constexpr double kGainDb = 6.0;
    static constexpr double kCeilingDb = -1.0;
    static constexpr double kKneeDb = 6.0;  // width of the bend, centred on the ceiling
    static constexpr double kReleaseMs = 150.0;

    explicit MasterBus(int rate = 44100, double gainDb = kGainDb);

    // `frames` frames of `channels` interleaved samples from `in` to `out`.
    void process(const float* in, std::int16_t* out, std::size_t frames, int channels);
    // The limiter's present reduction (0 when it rests).
    double reductionDb() const;
    double gain() const { return _gain; }

  private:
    float _gain;
    float _kneeStart;  // linear level where the bend begins
    float _release;    // per-frame recovery factor
    float _limit = 1;  // the limiter's present gain
};

}  // namespace plat
