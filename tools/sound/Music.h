#pragma once
// Music and jingles. Each renderer fills a clip already sized to the file's length.
#include "dsp/Rng.h"
#include "dsp/Signal.h"

namespace snd::music {

// Loops: every tail that runs past the end is wrapped round to the start.
void mainTheme(Clip& out, Rng& rng);
void intro(Clip& out, Rng& rng);

// Stings and fanfares.
void levelCompleted(Clip& out, Rng& rng);
void levelFailed(Clip& out, Rng& rng);
void endScreenSad(Clip& out, Rng& rng);
void endScreenTwoStar(Clip& out, Rng& rng);
void endScreenHiscore(Clip& out, Rng& rng);
void wheelWin(Clip& out, Rng& rng);
void wheelLose(Clip& out, Rng& rng);
void worldUnlock(Clip& out, Rng& rng);
void levelUnlock1(Clip& out, Rng& rng);
void levelUnlock2(Clip& out, Rng& rng);
void go(Clip& out, Rng& rng);

}  // namespace snd::music
