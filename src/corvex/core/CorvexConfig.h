#pragma once

#include <string>

#include "corvex/core/PlatformList.h"

namespace qm {

// Build settings of the outside-services library. Only what the game reads lives here so far;
// the service keys arrive with the services themselves.
class CorvexConfig {
  public:
    CorvexConfig() = delete;

    static inline std::string platform = PlatformList::ANDROID;
    static inline const std::string JSON_LOCAL_URL = "corvexConfig.json";
    static inline const std::string GameID = "quillmere";
    // Identifier of the high-score leaderboard at the game service.
    static inline const std::string HIGH_SCORE_LEADER_BOARD = "QMHighScoreTotal01";
};

}  // namespace qm
