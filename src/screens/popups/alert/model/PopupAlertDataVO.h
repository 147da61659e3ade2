#pragma once

#include <functional>
#include <string>

namespace qm {

// Record of the alert dialog: a title, a message and an optional callback run on "Ok" before
// the dialog closes.
struct PopupAlertDataVO {
    std::string alert;
    std::string header;
    std::function<void()> callback;
};

}  // namespace qm
