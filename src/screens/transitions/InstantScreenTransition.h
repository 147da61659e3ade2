#pragma once

#include "screens/transitions/TransitionBase.h"

namespace qm {

// Transition: no animation: the leaving screen leaves, the entering screen enters, and the transition
// completes, all inside the constructor.
class InstantScreenTransition : public TransitionBase {
  public:
    InstantScreenTransition(std::shared_ptr<ScreenBase> fromScreen, std::shared_ptr<ScreenBase> toScreen,
                            double time, std::function<void()> onComplete);
};

}  // namespace qm
