#pragma once

#include "modules/user/controller/events/UserEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// A sign-in succeeded: the automatic sign-in is offered again from now on.
class UserSignedInCMD : public plat::CommandOf<UserEvent> {
  public:
    void execute() override;
};

}  // namespace qm
