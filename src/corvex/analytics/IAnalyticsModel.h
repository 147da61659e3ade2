#pragma once

#include <string>

#include "corvex/analytics/AnalyticLogDataVO.h"

namespace qm {

// One analytics service behind the fan-out.
class IAnalyticsModel {
  public:
    virtual ~IAnalyticsModel() = default;
    virtual void logEvent(const AnalyticLogDataVO& data) = 0;
    virtual void logScreen(const std::string& name) = 0;
    virtual void logError(const std::string& error) = 0;
    virtual void start() = 0;
};

}  // namespace qm
