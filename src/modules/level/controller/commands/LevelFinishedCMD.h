#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Ends the run on every finish and quit, then closes the score (not on a quit).
class LevelFinishedCMD : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
