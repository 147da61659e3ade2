#pragma once

#include <functional>
#include <string>

namespace qm {

// Record of the difficulty dialog. The callback gets true for "Hard" and false for "Easy";
// both answers end the level's pause.
struct PopupDifficultyDataVO {
    std::string question;
    std::string header;
    std::function<void(bool)> callback;
    bool isYesActive = true;       // not consulted
    bool isNoActive = true;        // not consulted
    bool deactivatePause = false;  // not consulted
};

}  // namespace qm
