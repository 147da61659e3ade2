#pragma once

#include "corvex/analytics/AnalyticLogDataVO.h"

namespace qm {

// Fans analytics events out to the analytics services. None is wired into this build yet:
// events are dropped before the library has started and logged as no-ops after.
class AnalyticsManager {
  public:
    void logEvent(const AnalyticLogDataVO& data);
};

}  // namespace qm
