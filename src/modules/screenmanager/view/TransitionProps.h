#pragma once

#include <string>

namespace qm {

// A transition waiting to be run: its length in seconds and its type.
struct TransitionProps {
    double time = 1;
    std::string type;
};

}  // namespace qm
