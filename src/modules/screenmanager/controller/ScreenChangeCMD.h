#pragma once

#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Closes the top popup, shows a new instance of the requested screen (1 s transition) and
// logs the change to analytics.
class ScreenChangeCMD : public plat::CommandOf<ScreenChangeEvent> {
  public:
    void execute() override;
};

}  // namespace qm
