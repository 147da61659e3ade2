#pragma once

#include "platform/framework/Command.h"

namespace qm {

// A skip for 20 coins: no time left, no move points, and the level counts as won. Only a level
// that runs undecided can be skipped, and only when the balance pays the whole price; anything
// else is logged and changes nothing.
class SkipLevelCMD : public plat::Command {
  public:
    static constexpr int PRICE = 20;

    void execute() override;
};

}  // namespace qm
