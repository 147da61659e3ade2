#pragma once

#include <optional>
#include <string>

namespace qm {

// One feed post, as the game fills it for the feed dialog.
struct WallPostDataVO {
    std::string title;
    std::string info;
    std::string result;  // follows `info` in the description, after one blank
    std::string caption;
    std::string message;
    std::optional<std::string> navigateUrlLink;
    std::optional<std::string> imageLink;
};

}  // namespace qm
