#include "modules/level/controller/commands/DeleteLevelCMD.h"

#include "modules/level/model/WorldModel.h"

namespace qm {

void DeleteLevelCMD::execute() {
    inject<WorldModel>().deleteLevel(event().worldId(), event().levelId());
}

}  // namespace qm
