#pragma once

#include <map>
#include <memory>
#include <string>

#include "corvex/analytics/IAnalyticsModel.h"

namespace qm {

// Hands every analytics event to each registered service, once the library has started.
class AnalyticsManager {
  public:
    static AnalyticsManager& instance();

    void registerModel(const std::string& name, std::shared_ptr<IAnalyticsModel> analyticsModel);
    void unregisterAll() { _models.clear(); }

    void logEvent(const AnalyticLogDataVO& data);
    void logScreen(const std::string& name);
    void logError(const std::string& error);
    void start() {}

  private:
    std::map<std::string, std::shared_ptr<IAnalyticsModel>> _models;
};

}  // namespace qm
