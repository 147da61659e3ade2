#pragma once

#include "screens/transitions/TransitionBase.h"

namespace qm {

// Transition: both move up: the entering screen from the viewport's height to 0, the leaving screen to minus
// its own height, both over the whole time.
class SlideUpScreenTransition : public TransitionBase {
  public:
    SlideUpScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                            double time, std::function<void()> onComplete);
};

}  // namespace qm
