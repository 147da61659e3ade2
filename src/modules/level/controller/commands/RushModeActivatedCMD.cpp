#include "modules/level/controller/commands/RushModeActivatedCMD.h"

#include "modules/level/model/ScoreModel.h"
#include "screens/playscreen/controller/events/BusterEvent.h"

namespace qm {

void RushModeActivatedCMD::execute() {
    inject<ScoreModel>().rushModeActivated();
    BusterEvent angry(BusterEvent::PLAY_ANIM, "angry");
    dispatch(angry);
}

}  // namespace qm
