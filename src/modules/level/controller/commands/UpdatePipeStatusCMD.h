#pragma once

#include "modules/pipe/controller/events/PipeEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Passes a piece's fill reports on to the engine.
class UpdatePipeStatusCMD : public plat::CommandOf<PipeEvent> {
  public:
    void execute() override;
};

}  // namespace qm
