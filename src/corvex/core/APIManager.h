#pragma once

#include "corvex/analytics/AnalyticsManager.h"

namespace qm {

// The outside-services library's facade.
class APIManager {
  public:
    static APIManager& instance();
    static inline bool isInitialized = false;

    AnalyticsManager& analyticsManager() { return AnalyticsManager::instance(); }
};

}  // namespace qm
