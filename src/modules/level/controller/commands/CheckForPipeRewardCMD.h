#pragma once

#include "platform/framework/Command.h"

namespace qm {

// A reward pipe filled: the first time per level (for the life of the save) it opens the prize wheel.
class CheckForPipeRewardCMD : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
