#pragma once

#include "platform/framework/Command.h"

namespace qm {

// A skip for 20 coins: no time left, no move points, and the level counts as finished.
class SkipLevelCMD : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
