#pragma once

#include "modules/pipe/controller/events/PipeModeEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Maps every piece class to the mediator of the announced mode: the editor mediator in mode 0,
// the play-mode mediator in mode 1, none in any other. Pieces already shown keep theirs.
class ChangePipeMedMapCMD : public plat::CommandOf<PipeModeEvent> {
  public:
    void execute() override;
};

}  // namespace qm
