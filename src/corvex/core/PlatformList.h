#pragma once

#include <string>

namespace qm {

class PlatformList {
  public:
    static inline const std::string IOS = "ios";
    static inline const std::string ANDROID = "android";
};

}  // namespace qm
