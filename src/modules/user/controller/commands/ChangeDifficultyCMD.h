#pragma once

#include "modules/user/controller/events/UserEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Stores the difficulty; nothing saves it until the next save.
class ChangeDifficultyCMD : public plat::CommandOf<UserEvent> {
  public:
    void execute() override;
};

}  // namespace qm
