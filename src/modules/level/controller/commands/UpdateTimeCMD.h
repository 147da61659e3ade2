#pragma once

#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Scores every clock tick before the screens show it.
class UpdateTimeCMD : public plat::CommandOf<GameEngineTimerEvent> {
  public:
    void execute() override;
};

}  // namespace qm
