#pragma once

#include <string>

namespace qm {

// Which screens were requested last (not part of the save game).
struct ScreenManagerModelData {
    std::string currentScreen;
    std::string prevScreen;
    std::string savedScreenBeforeGameClosed;
};

}  // namespace qm
