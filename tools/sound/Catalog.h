#pragma once
// The game's sound files: name, length, format, the renderer that makes each one, and the
// loudness plan that levels them.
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
    bool loops;  // restarted end to end by the game: its end flows into its start
    Renderer render;
    // The plan: how loud the player hears it (its loudest 400 ms at the game's output, LUFS),
    // and the level its loudest caller plays it at. The file's own loudness follows from both.
    double heardLufs;
    double playedAt;
};

const std::vector<SoundSpec>& catalog();

// Renders one sound, fully finished (edges, loudness, peaks), ready to encode.
Clip renderSound(const SoundSpec& spec);

// Moves a finished clip's level by `db` (the encoder takes a little off bright sounds), its
// peaks limited again where that lifts them over the ceiling.
void relevel(Clip& clip, const SoundSpec& spec, double db);

// The loudness the file itself is levelled to, and the highest peak it may have: under full
// scale with room for the encoder, and low enough that the sound alone, at its caller's level,
// stays under the game's limiter.
double fileLufs(const SoundSpec& spec);
double peakCeilingDb(const SoundSpec& spec);

}  // namespace snd
