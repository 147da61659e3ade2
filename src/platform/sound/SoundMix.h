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

// Applies the gains to interleaved 16-bit samples in place, clipping to the sample range
// (levels above 1 are asked for). Channel 0 is left, 1 right, any further channel takes the mean.
void applyGain(std::int16_t* samples, std::size_t sampleCount, int channels, StereoGain gain);

}  // namespace plat
