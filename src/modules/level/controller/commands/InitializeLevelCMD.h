#pragma once

#include "modules/level/controller/events/GameEngineEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Starts a level run: the engine, then the score's totals.
class InitializeLevelCMD : public plat::CommandOf<GameEngineEvent> {
  public:
    void execute() override;
};

}  // namespace qm
