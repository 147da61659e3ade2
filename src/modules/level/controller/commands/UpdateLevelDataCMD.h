#pragma once

#include "modules/level/controller/events/GameEngineEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Hands a board snapshot to the engine, which rebuilds its flow graph.
class UpdateLevelDataCMD : public plat::CommandOf<GameEngineEvent> {
  public:
    void execute() override;
};

}  // namespace qm
