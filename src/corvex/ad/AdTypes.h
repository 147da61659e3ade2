#pragma once

#include <string>

namespace qm {

class AdTypes {
  public:
    static inline const std::string BANNER = "banner";
    static inline const std::string INTERSTITIAL = "interstitial";
    static inline const std::string VIDEO = "video";
};

}  // namespace qm
