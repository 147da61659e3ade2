#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the star burst request to its command.
class BootstrapParticle : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
