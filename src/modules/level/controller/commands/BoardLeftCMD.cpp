#include "modules/level/controller/commands/BoardLeftCMD.h"

#include "modules/level/model/GameEngineModel.h"

namespace qm {

void BoardLeftCMD::execute() {
    inject<GameEngineModel>().endCyanReplay();
}

}  // namespace qm
