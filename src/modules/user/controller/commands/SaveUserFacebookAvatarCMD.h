#pragma once

#include "modules/user/controller/events/SaveEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Downloads the profile picture and stores it as facebookAvatar.jpg.
class SaveUserFacebookAvatarCMD : public plat::CommandOf<SaveEvent> {
  public:
    void execute() override;
};

}  // namespace qm
