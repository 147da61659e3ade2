#include "screens/transitions/InstantScreenTransition.h"

#include "screens/ScreenBase.h"

namespace qm {

InstantScreenTransition::InstantScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                 std::shared_ptr<ScreenBase> toScreen, double time,
                                                 std::function<void()> onComplete)
    : _from(std::move(fromScreen)),
      _to(std::move(toScreen)),
      _time(time),
      _onComplete(std::move(onComplete)) {
    if (_from) _from->didExitScene();
    if (_to) _to->didEnterScene();
    if (_onComplete) _onComplete();
}

}  // namespace qm
