#pragma once

#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"
#include "platform/framework/Command.h"

namespace qm {

class ScreenRegisterCMD : public plat::CommandOf<ScreenRegisterEvent> {
  public:
    void execute() override;
};

}  // namespace qm
