#pragma once

#include <string>

#include "corvex/analytics/extension/IWebAnalyticsTracker.h"
#include "corvex/core/extension/JsonLinesFile.h"

namespace qm {

// The web analytics tracker's stand-in: events and screen views go, one JSON object a line, to
// "corvex-googleAnalytics.jsonl" in the storage folder.
class LocalWebAnalyticsTracker : public IWebAnalyticsTracker {
  public:
    static inline const std::string FILE_NAME = "corvex-googleAnalytics.jsonl";

    LocalWebAnalyticsTracker();
    void useTracker(const std::string& trackingId) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, int value) override;
    void trackScreenView(const std::string& name) override;

  private:
    JsonLinesFile _sink;
    bool _tracking = false;
};

}  // namespace qm
