#include "modules/pipe/controller/BootstrapPipe.h"

#include "modules/pipe/controller/commands/ChangePipeMedMapCMD.h"
#include "modules/pipe/controller/events/PipeModeEvent.h"

namespace qm {

void BootstrapPipe::execute() {
    context().commandMap().mapEvent<ChangePipeMedMapCMD>(PipeModeEvent::PIPE_MODE_CHANGED);
}

}  // namespace qm
