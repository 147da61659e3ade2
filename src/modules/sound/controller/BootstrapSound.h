#pragma once

#include "platform/framework/Command.h"

namespace qm {

// Maps the five sound event types to their commands. SoundModel is a singleton of the injector,
// created at its first injection.
class BootstrapSound : public plat::Command {
  public:
    void execute() override;
};

}  // namespace qm
