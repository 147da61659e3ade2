#pragma once

#include <memory>

#include "corvex/analytics/IAnalyticsModel.h"
#include "corvex/analytics/extension/IFlurryClient.h"

namespace qm {

// Events to Flurry, one session each, named by their category. Its switch is off: start-up
// never registers it.
class FlurryAnalyticModel : public IAnalyticsModel {
  public:
    explicit FlurryAnalyticModel(std::unique_ptr<IFlurryClient> client);

    void logEvent(const AnalyticLogDataVO& data) override;
    void logScreen(const std::string&) override {}
    void logError(const std::string&) override {}
    void start() override;

  private:
    void openSession();

    std::unique_ptr<IFlurryClient> _client;
};

}  // namespace qm
