#include "modules/level/controller/commands/InsertNewLevelCMD.h"

#include "modules/level/model/WorldModel.h"

namespace qm {

void InsertNewLevelCMD::execute() {
    inject<WorldModel>().insertLevel(event().worldId(), event().levelId());
}

}  // namespace qm
