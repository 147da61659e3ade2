#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace qm {

// One analytics event. Callers fill a fresh record per event; empty texts and a null param
// stand for unset.
struct AnalyticLogDataVO {
    std::string category;
    std::string action;
    std::string label;
    int value = 0;
    nlohmann::json param;  // open key/value map
};

}  // namespace qm
