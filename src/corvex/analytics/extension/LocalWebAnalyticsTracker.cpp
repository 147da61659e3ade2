#include "corvex/analytics/extension/LocalWebAnalyticsTracker.h"

#include <nlohmann/json.hpp>

namespace qm {

LocalWebAnalyticsTracker::LocalWebAnalyticsTracker() : _sink(FILE_NAME) {}

void LocalWebAnalyticsTracker::useTracker(const std::string&) {
    _tracking = true;
}

void LocalWebAnalyticsTracker::trackEvent(const std::string& category, const std::string& action,
                                          const std::optional<std::string>& label, int value) {
    if (!_tracking) return;
    nlohmann::json record{{"hit", "event"}, {"category", category}, {"action", action}, {"value", value}};
    if (label) record["label"] = *label;
    _sink.append(record);
}

void LocalWebAnalyticsTracker::trackScreenView(const std::string& name) {
    if (_tracking) _sink.append({{"hit", "screenview"}, {"screen", name}});
}

}  // namespace qm
