#pragma once

#include <string>

namespace qm {

// One feed post, as the screens that share fill it.
struct WallPostDataVO {
    std::string title;
    std::string info;
    std::string result;
    std::string message;
    std::string caption;
    std::string navigateUrlLink;
    std::string imageLink;
};

}  // namespace qm
