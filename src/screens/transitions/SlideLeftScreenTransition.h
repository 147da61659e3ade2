#pragma once

#include "screens/transitions/TransitionBase.h"

namespace qm {

// Transition: both move left: the entering screen from the viewport's width to 0, the leaving screen to minus
// its own width, both over the whole time.
class SlideLeftScreenTransition : public TransitionBase {
  public:
    SlideLeftScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                              double time, std::function<void()> onComplete);
};

}  // namespace qm
