#pragma once

#include <functional>

namespace qm {

// The rewarded-video network. Only its callbacks exist so far: the game installs
// rewardFunction at start-up and the network calls it once per video watched long enough.
class VungleModel {
  public:
    VungleModel() = delete;
    static inline std::function<void()> rewardFunction = [] {};
    static inline std::function<void()> dismissedFunction = [] {};
};

}  // namespace qm
