#include "modules/level/controller/commands/CreateWorldCMD.h"

#include <string>

#include "platform/core/Log.h"

namespace qm {

void CreateWorldCMD::execute() {
    plat::Log::line("WORLD ID " + std::to_string(event().levelId()));
}

}  // namespace qm
