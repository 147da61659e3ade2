#pragma once

#include <map>
#include <optional>
#include <string>

namespace qm {

// One analytics event. Callers fill a fresh record with value 1.
struct AnalyticLogDataVO {
    std::string category;
    std::string action;
    std::optional<std::string> label;
    int value = 0;
    std::map<std::string, std::string> param;
};

}  // namespace qm
