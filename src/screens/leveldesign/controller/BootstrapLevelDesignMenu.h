#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Registers the level design screen, which no menu opens: it is reached by its name.
class BootstrapLevelDesignMenu : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
