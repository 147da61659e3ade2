#include "screens/transitions/InstantScreenTransition.h"

#include "screens/ScreenBase.h"

namespace qm {

InstantScreenTransition::InstantScreenTransition(std::shared_ptr<ScreenBase> fromScreen,
                                                 std::shared_ptr<ScreenBase> toScreen, double time,
                                                 std::function<void()> onComplete)
    : TransitionBase(std::move(fromScreen), std::move(toScreen), time, std::move(onComplete)) {
    if (_from) _from->didExitScene();
    if (_to) _to->didEnterScene();
    if (_onComplete) _onComplete();
}

}  // namespace qm
