#include "screens/transitions/SlideUpScreenTransition.h"

#include "screens/ScreenBase.h"
#include "screens/transitions/SlideMotion.h"

namespace qm {

SlideUpScreenTransition::SlideUpScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                 std::shared_ptr<ScreenBase> toScreen, double time,
                                                 std::function<void()> onComplete)
    : TransitionBase(std::move(fromScreen), std::move(toScreen), time, std::move(onComplete)) {
    slide::run(_from, _to, _time, "y", slide::viewportHeight(), _from ? -_from->height() : 0, _onComplete);
}

}  // namespace qm
