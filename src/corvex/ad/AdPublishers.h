#pragma once

#include <string>

namespace qm {

// The ad networks a location can name ("none": no ad).
class AdPublishers {
  public:
    static inline const std::string ADMOB = "admob";
    static inline const std::string CHARTBOOST = "chartboost";
    static inline const std::string VUNGLE = "vungle";
    static inline const std::string NONE = "none";
};

}  // namespace qm
