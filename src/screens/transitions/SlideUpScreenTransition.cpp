#include "screens/transitions/SlideUpScreenTransition.h"

#include "screens/ScreenBase.h"
#include "screens/transitions/SlideMotion.h"

namespace qm {

SlideUpScreenTransition::SlideUpScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                 std::shared_ptr<ScreenBase> toScreen, double time,
                                                 std::function<void()> onComplete)
    : _from(std::move(fromScreen)),
      _to(std::move(toScreen)),
      _time(time),
      _onComplete(std::move(onComplete)) {
    slide::run(_from, _to, _time, "y", slide::viewportHeight(), _from ? -_from->height() : 0, _onComplete);
}

}  // namespace qm
