#include "corvex/analytics/AnalyticsManager.h"

#include "corvex/core/APIManager.h"
#include "platform/core/Log.h"

namespace qm {

void AnalyticsManager::logEvent(const AnalyticLogDataVO& data) {
    if (!APIManager::isInitialized) return;
    plat::Log::line("AnalyticsManager.logEvent(" + data.category + ", " + data.action +
                    "): no analytics service in this build");
}

}  // namespace qm
