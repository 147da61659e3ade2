#pragma once

#include "platform/framework/Command.h"

namespace qm {

// AssetModel is an injector singleton, created on its first injection.
class BootstrapResources : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
