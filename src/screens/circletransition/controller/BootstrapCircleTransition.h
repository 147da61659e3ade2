#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the circle overlay's view to its mediator.
class BootstrapCircleTransition : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
