#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the save store: the connector singleton and the load and save commands.
class BootstrapDB : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
