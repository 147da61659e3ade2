#pragma once

#include <string>

namespace qm {

// Registry names of the analytics models.
class AnalyticsList {
  public:
    static inline const std::string GAME_ANALYTICS = "gameAnalytics";
    static inline const std::string GOOGLE_ANALYTICS = "googleAnalytics";
    static inline const std::string FLURRY = "flurry";
};

}  // namespace qm
