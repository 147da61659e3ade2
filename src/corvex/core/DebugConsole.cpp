#include "corvex/core/DebugConsole.h"

#include <string>

#include "platform/core/Log.h"

namespace qm {

void DebugConsole::write(std::string_view text) {
    plat::Log::line("[console] " + std::string(text));
}

}  // namespace qm
