#pragma once

#include "modules/user/controller/events/UserEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Stores the social profile's name and saves, whichever screen shows when it arrives.
class UpdateUserNameCMD : public plat::CommandOf<UserEvent> {
  public:
    void execute() override;
};

}  // namespace qm
