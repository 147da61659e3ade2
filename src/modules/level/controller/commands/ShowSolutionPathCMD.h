#pragma once

#include "platform/framework/Command.h"

namespace qm {

// The level design screen's find-path button.
class ShowSolutionPathCMD : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
