#include "corvex/analytics/GoogleAnalyticsModel.h"

#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"

namespace qm {

GoogleAnalyticsModel::GoogleAnalyticsModel(std::unique_ptr<IWebAnalyticsTracker> tracker)
    : _tracker(std::move(tracker)) {}

void GoogleAnalyticsModel::start() {
    if (!supported()) {
        plat::Log::line("Google Analytics is not supported on this platform.");
        return;
    }
    if (_started) return;
    _tracker->useTracker(CorvexConfig::byPlatform(CorvexConfig::GOOGLE_ANALYTICS_ID_ANDROID,
                                                  CorvexConfig::GOOGLE_ANALYTICS_ID_IOS));
    _started = true;
}

void GoogleAnalyticsModel::logEvent(const AnalyticLogDataVO& data) {
    if (_started && supported()) _tracker->trackEvent(data.category, data.action, data.label, data.value);
}

void GoogleAnalyticsModel::logScreen(const std::string& name) {
    if (!_started || !supported()) return;
    _tracker->trackScreenView(name);
    plat::Log::line("SCREEN NAME : " + name);
}

}  // namespace qm
