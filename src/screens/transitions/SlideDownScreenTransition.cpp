#include "screens/transitions/SlideDownScreenTransition.h"

#include "screens/ScreenBase.h"
#include "screens/transitions/SlideMotion.h"

namespace qm {

SlideDownScreenTransition::SlideDownScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                     std::shared_ptr<ScreenBase> toScreen, double time,
                                                     std::function<void()> onComplete)
    : TransitionBase(std::move(fromScreen), std::move(toScreen), time, std::move(onComplete)) {
    slide::run(_from, _to, _time, "y", -_to->height(), slide::viewportHeight(), _onComplete);
}

}  // namespace qm
