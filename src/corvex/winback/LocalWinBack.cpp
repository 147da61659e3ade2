#include "corvex/winback/LocalWinBack.h"

#include "platform/core/Log.h"

namespace qm {

void LocalWinBack::init() {
    plat::Log::line("WinBack: initialised (local stand-in, nothing is sent)");
}

void LocalWinBack::setUserSegment(const std::string& segment) {
    plat::Log::line("WinBack: user segment \"" + segment + "\"");
}

}  // namespace qm
