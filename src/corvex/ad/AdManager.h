#pragma once

#include <string>

namespace qm {

// The game's door to the ad networks. No network is wired into this build yet: every
// operation is silent before the library has started and a logged no-op after.
class AdManager {
  public:
    void showAd(const std::string& location);
    void toggleVisibility(bool visible);
};

}  // namespace qm
