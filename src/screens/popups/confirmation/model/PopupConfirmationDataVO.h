#pragma once

#include <functional>
#include <string>

namespace qm {

// Record of the confirmation dialog. The callback gets true for "Yes" and false for "No" and
// runs before the dialog closes; with deactivatePause "No" also ends the level's pause.
struct PopupConfirmationDataVO {
    std::string question;
    std::string header;
    std::function<void(bool)> callback;
    bool isYesActive = true;  // not consulted: both buttons always answer
    bool isNoActive = true;   // not consulted
    bool deactivatePause = false;
};

}  // namespace qm
