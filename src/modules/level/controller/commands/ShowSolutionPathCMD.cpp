#include "modules/level/controller/commands/ShowSolutionPathCMD.h"

#include "modules/level/model/GameEngineModel.h"

namespace qm {

void ShowSolutionPathCMD::execute() {
    inject<GameEngineModel>().playAnimsInOrder();
}

}  // namespace qm
