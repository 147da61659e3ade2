#pragma once

#include <memory>

#include "corvex/analytics/IAnalyticsModel.h"
#include "corvex/analytics/extension/IWebAnalyticsTracker.h"

namespace qm {

// Sends events (category, action, label, value) and screen views to the web analytics tracker,
// where the device supports it.
class GoogleAnalyticsModel : public IAnalyticsModel {
  public:
    explicit GoogleAnalyticsModel(std::unique_ptr<IWebAnalyticsTracker> tracker);

    void logEvent(const AnalyticLogDataVO& data) override;
    void logScreen(const std::string& name) override;
    void logError(const std::string&) override {}
    void start() override;

  private:
    bool supported() const { return _tracker && _tracker->isSupported(); }

    std::unique_ptr<IWebAnalyticsTracker> _tracker;
    bool _started = false;
};

}  // namespace qm
