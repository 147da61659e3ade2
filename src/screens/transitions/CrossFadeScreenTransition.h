#pragma once

#include "screens/transitions/TransitionBase.h"

namespace qm {

// Transition: the leaving screen fades out while the entering screen fades in, both over the whole time.
class CrossFadeScreenTransition : public TransitionBase {
  public:
    CrossFadeScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                              double time, std::function<void()> onComplete);
};

}  // namespace qm
