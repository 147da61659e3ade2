#pragma once
// Gentle bus compression (stereo-linked, feed-forward, soft knee) so that the mixes keep their
// body at a peak level with head-room.
#include "dsp/Signal.h"

namespace snd {

class Compressor {
  public:
    Compressor(double thresholdDb, double ratio, double attack, double release);
    // Processes the channels of `clip` in place from sample `begin` to `end`.
    void process(Clip& clip, std::size_t begin, std::size_t end);
    // Gain (linear) for one detector sample; exposed so a loop can prime the state.
    double gainFor(double level);

  private:
    double threshold_, ratio_, attackCoef_, releaseCoef_;
    double envelope_ = 0.0;
};

// Brings every peak of the clip down to `ceilingDb` with a gain that begins to fall `lookahead`
// seconds before the peak and rises back over `release` (stereo-linked). Done on the whole
// clip at once, so nothing is delayed; a clip already under the ceiling is left as it is.
void limitPeaks(Clip& clip, double ceilingDb, double lookahead = 0.003, double release = 0.06);

}  // namespace snd
