#pragma once

#include <functional>
#include <string>

namespace qm {

// The player's own profile at the social network.
struct FacebookProfile {
    std::string name;
    std::string id;
};

// The social network wrapper. Only the profile callback exists so far: the game installs it at
// start-up, and the wrapper calls it after each login (not while unset).
class Facebook {
  public:
    static inline std::function<void(const FacebookProfile&)> profileCallBack;
};

}  // namespace qm
