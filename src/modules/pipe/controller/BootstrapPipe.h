#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the pipe mode event to the command that picks the pieces' mediators.
class BootstrapPipe : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
