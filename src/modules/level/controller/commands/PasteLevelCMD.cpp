#include "modules/level/controller/commands/PasteLevelCMD.h"

#include "modules/level/model/WorldModel.h"

namespace qm {

void PasteLevelCMD::execute() {
    inject<WorldModel>().pasteLevel(event().worldId(), event().levelId());
}

}  // namespace qm
