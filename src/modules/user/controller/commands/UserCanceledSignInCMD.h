#pragma once

#include "modules/user/controller/events/UserEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Remembers a cancelled sign-in and the launch it happened in.
class UserCanceledSignInCMD : public plat::CommandOf<UserEvent> {
  public:
    void execute() override;
};

}  // namespace qm
