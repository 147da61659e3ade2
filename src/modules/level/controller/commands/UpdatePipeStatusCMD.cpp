#include "modules/level/controller/commands/UpdatePipeStatusCMD.h"

#include "modules/level/model/GameEngineModel.h"

namespace qm {

void UpdatePipeStatusCMD::execute() {
    const PipeEvent& e = event();
    inject<GameEngineModel>().updatePipeStatusByType(e.type(), e.rowIndex(), e.columnIndex(),
                                                     e.filledDirections(), e.filledInputDir());
}

}  // namespace qm
