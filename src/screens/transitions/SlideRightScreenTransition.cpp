#include "screens/transitions/SlideRightScreenTransition.h"

#include "screens/ScreenBase.h"
#include "screens/transitions/SlideMotion.h"

namespace qm {

SlideRightScreenTransition::SlideRightScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                       std::shared_ptr<ScreenBase> toScreen, double time,
                                                       std::function<void()> onComplete)
    : TransitionBase(std::move(fromScreen), std::move(toScreen), time, std::move(onComplete)) {
    slide::run(_from, _to, _time, "x", -_to->width(), slide::viewportWidth(), _onComplete);
}

}  // namespace qm
