#pragma once

#include <string>

namespace qm {

// The ad locations the game and the configuration file name.
class AdLocations {
  public:
    static inline const std::string START = "gameStart";
    static inline const std::string LEVEL_START = "levelStart";
    static inline const std::string LEVEL_COMPLETED = "levelCompleted";
    static inline const std::string SKIP_GAME = "skipGame";
    static inline const std::string GET_MORE_COIN = "getMoreCoin";
};

}  // namespace qm
