#pragma once
// The game's sound files: name, length, format, and the renderer that makes each one.
#include <string>
#include <vector>

#include "dsp/Rng.h"
#include "dsp/Signal.h"

namespace snd {

using Renderer = void (*)(Clip&, Rng&);

struct SoundSpec {
    const char* name;  // file is "<name>.mp3"
    double seconds;    // exact length of the rendered (and decoded) sound
    int channels;
    int kbps;
    bool loops;  // restarted end to end by the game: both edges must meet silently
    Renderer render;
};

const std::vector<SoundSpec>& catalog();

// Renders one sound, fully finished (edges, level), ready to encode.
Clip renderSound(const SoundSpec& spec);

// Peak level every file is normalised to; the game plays some sounds at up to 1.5 times.
constexpr double kPeakDbfs = -6.0;

}  // namespace snd
