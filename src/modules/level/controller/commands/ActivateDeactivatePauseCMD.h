#pragma once

#include "modules/level/controller/events/PauseEvent.h"
#include "platform/framework/Command.h"

namespace qm {

class GameEngineModel;

// Pauses or resumes the run and keeps GameConfig::isGamePaused equal to the last request.
class ActivateDeactivatePauseCMD : public plat::CommandOf<PauseEvent> {
  public:
    void execute() override;

  private:
    static void apply(GameEngineModel& engine, bool isActivated);
};

}  // namespace qm
