#pragma once

#include <string>

namespace qm {

// The network of the more-apps page.
class MoreGamePublishers {
  public:
    static inline const std::string CHARTBOOST = "chartboost";
};

}  // namespace qm
