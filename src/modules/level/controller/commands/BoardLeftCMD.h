#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Every screen change takes the play board off: a finished run's cyan replay, which plays on
// over the finish sequence, must not flash the pieces of the next screen (the world map's
// pieces answer the same addressed events).
class BoardLeftCMD : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
