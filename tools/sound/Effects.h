#pragma once
// Sound effects. Each renderer fills a mono clip already sized to the file's length.
#include "dsp/Rng.h"
#include "dsp/Signal.h"

namespace snd::fx {

void fourWayFling(Clip& out, Rng& rng);
void fourWayPlant(Clip& out, Rng& rng);
void bubbleLoop(Clip& out, Rng& rng);  // loops: the end wraps round to the start
void coinCollect(Clip& out, Rng& rng);
void coinCollectButton(Clip& out, Rng& rng);
void freeze(Clip& out, Rng& rng);
void pipeFill1(Clip& out, Rng& rng);
void pipeFill2(Clip& out, Rng& rng);
void pipeFill3(Clip& out, Rng& rng);
void pipeFill4(Clip& out, Rng& rng);
void pipeFling(Clip& out, Rng& rng);
void pipeJitter(Clip& out, Rng& rng);
void pipeTurn(Clip& out, Rng& rng);
void rush(Clip& out, Rng& rng);
void starAdd(Clip& out, Rng& rng);
void starLose(Clip& out, Rng& rng);
void starburst(Clip& out, Rng& rng);
void steam(Clip& out, Rng& rng);
void timeBonus(Clip& out, Rng& rng);
void timerRunOut(Clip& out, Rng& rng);
void valveTurn(Clip& out, Rng& rng);
void fishMove(Clip& out, Rng& rng);
void counterTick(Clip& out, Rng& rng);
void wheelClick(Clip& out, Rng& rng);
void blipSelect(Clip& out, Rng& rng);

}  // namespace snd::fx
