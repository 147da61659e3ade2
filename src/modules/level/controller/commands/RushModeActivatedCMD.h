#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Notes rush mode in the score and makes the fish angry.
class RushModeActivatedCMD : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
