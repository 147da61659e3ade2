#pragma once

#include "modules/user/controller/events/UserEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// The automatic sign-in of a launch, held back for two launches after a cancelled one.
class AttemptGooglePlaySignInCMD : public plat::CommandOf<UserEvent> {
  public:
    void execute() override;
};

}  // namespace qm
