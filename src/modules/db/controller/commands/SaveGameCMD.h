#pragma once

#include "modules/db/controller/events/DbEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Writes the whole live game state into the save file.
class SaveGameCMD : public plat::CommandOf<DbEvent> {
  public:
    void execute() override;
};

}  // namespace qm
