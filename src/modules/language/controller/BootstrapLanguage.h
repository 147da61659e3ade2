#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Makes the language model at once, so the texts exist before any screen is built.
class BootstrapLanguage : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
