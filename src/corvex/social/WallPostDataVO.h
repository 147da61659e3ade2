#pragma once

#include <optional>
#include <string>

namespace qm {

// One feed post, as the screens that share build it.
struct WallPostDataVO {
    std::string title;
    std::string info;
    std::string result;
    std::string caption;
    std::string message;
    std::optional<std::string> navigateUrlLink;
    std::optional<std::string> imageLink;
};

}  // namespace qm
