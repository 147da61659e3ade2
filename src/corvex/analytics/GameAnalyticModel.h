#pragma once

#include <memory>

#include "corvex/analytics/IAnalyticsModel.h"
#include "corvex/analytics/extension/IGameAnalyticsClient.h"

namespace qm {

// Sends every event to the game analytics service as a design event named by its action, with
// the label as its area. Screen views are not sent.
class GameAnalyticModel : public IAnalyticsModel {
  public:
    explicit GameAnalyticModel(std::unique_ptr<IGameAnalyticsClient> client);

    void logEvent(const AnalyticLogDataVO& data) override;
    void logScreen(const std::string&) override {}
    void logError(const std::string& error) override;
    // Throws when the client refuses to start (an empty key or build, for instance).
    void start() override;

    bool started() const { return _started; }

  private:
    std::unique_ptr<IGameAnalyticsClient> _client;
    bool _started = false;
};

}  // namespace qm
