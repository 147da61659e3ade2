#pragma once

#include "platform/display/MovieClip.h"

namespace qm {

// The fish of the menus swims through its frames 0 to 59 at 20 frames a second, over and over.
// A tween sets the frame, so the clip is held on the animation clock; the loop ends with the
// clip's tweens (its dispose ends them).
class FishLoop {
  public:
    FishLoop() = delete;
    static constexpr double LAST_FRAME = 59;
    static constexpr double FRAMES_PER_SECOND = 20;

    static void start(const plat::MovieClipPtr& fish);
};

}  // namespace qm
