#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the level module's 25 event types to their commands. WorldModel, GameEngineModel and
// ScoreModel are singletons of the injector, created at their first injection.
class BootstrapLevel : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
