#pragma once

#include "screens/transitions/TransitionBase.h"

namespace qm {

// Transition: both move right: the entering screen from minus its own width to 0, the leaving screen to the
// viewport's width, both over the whole time.
class SlideRightScreenTransition : public TransitionBase {
  public:
    SlideRightScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                               double time, std::function<void()> onComplete);
};

}  // namespace qm
