#include "screens/transitions/SlideLeftScreenTransition.h"

#include "screens/ScreenBase.h"
#include "screens/transitions/SlideMotion.h"

namespace qm {

SlideLeftScreenTransition::SlideLeftScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                     std::shared_ptr<ScreenBase> toScreen, double time,
                                                     std::function<void()> onComplete)
    : TransitionBase(std::move(fromScreen), std::move(toScreen), time, std::move(onComplete)) {
    slide::run(_from, _to, _time, "x", slide::viewportWidth(), _from ? -_from->width() : 0, _onComplete);
}

}  // namespace qm
