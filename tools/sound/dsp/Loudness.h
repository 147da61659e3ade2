#pragma once
// Loudness as a player hears it, by EBU R128 (libebur128): K-weighted, in LUFS.
#include "dsp/Signal.h"

namespace snd {

// The loudest 400 ms of a clip (the maximum of R128's momentary loudness, taken every 10 ms).
// A short sound counts with the silence around it, as the ear hears a tick; a mono clip counts
// on both sides, as the game plays it; a loop is measured round its seam. -200 when silent.
double loudestMomentary(const Clip& clip, bool loops);

}  // namespace snd
