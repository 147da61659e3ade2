#pragma once

#include "screens/transitions/TransitionBase.h"

namespace qm {

// Transition: the leaving screen fades out in half the time, then the entering screen fades in in the other
// half (only the second half without a leaving screen).
class FadeScreenTransition : public TransitionBase {
  public:
    FadeScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                         double time, std::function<void()> onComplete);
};

}  // namespace qm
