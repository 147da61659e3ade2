#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "corvex/analytics/IAnalyticsModel.h"

namespace qm {

// Hands every analytics event and screen view to each registered service, once the library
// has started; before that, everything is dropped. A service that fails is logged and passed
// over: its failure never reaches the game.
class AnalyticsManager {
  public:
    static AnalyticsManager& instance();

    // Stores the model under the name (replacing one of that name, which is not told) and starts
    // it at once; the start's failure runs out to the caller.
    void registerModel(const std::string& name, std::shared_ptr<IAnalyticsModel> analyticsModel);
    void unregisterAll() { _models.clear(); }

    void logEvent(const AnalyticLogDataVO& data);
    void logScreen(const std::string& name);
    void logError(const std::string& error);
    void start() {}

  private:
    void each(const char* what, const std::function<void(IAnalyticsModel&)>& call);

    std::map<std::string, std::shared_ptr<IAnalyticsModel>> _models;
};

}  // namespace qm
