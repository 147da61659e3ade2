#pragma once

#include "screens/transitions/TransitionBase.h"

namespace qm {

// Transition: both move down: the entering screen from minus its own height to 0, the leaving screen to the
// viewport's height, both over the whole time.
class SlideDownScreenTransition : public TransitionBase {
  public:
    SlideDownScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                              double time, std::function<void()> onComplete);
};

}  // namespace qm
