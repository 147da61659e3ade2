#include "modules/level/controller/commands/CopyLevelCMD.h"

#include "modules/level/model/WorldModel.h"

namespace qm {

void CopyLevelCMD::execute() {
    inject<WorldModel>().copyLevel(event().worldId(), event().levelId());
}

}  // namespace qm
