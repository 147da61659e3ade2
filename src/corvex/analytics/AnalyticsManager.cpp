#include "corvex/analytics/AnalyticsManager.h"

#include <exception>

#include "corvex/core/APIManager.h"
#include "platform/core/Log.h"

namespace qm {

AnalyticsManager& AnalyticsManager::instance() {
    static AnalyticsManager manager;
    return manager;
}

void AnalyticsManager::registerModel(const std::string& name,
                                     std::shared_ptr<IAnalyticsModel> analyticsModel) {
    _models[name] = analyticsModel;
    if (analyticsModel) analyticsModel->start();
}

void AnalyticsManager::each(const char* what, const std::function<void(IAnalyticsModel&)>& call) {
    if (!APIManager::isInitialized) return;
    auto models = _models;  // a model may register another while being told
    for (auto& [name, model] : models) {
        if (!model) continue;
        try {
            call(*model);
        } catch (const std::exception& e) {
            plat::Log::line("Analytics " + name + " failed in " + what + ": " + e.what());
        } catch (...) {
            plat::Log::line("Analytics " + name + " failed in " + what);
        }
    }
}

void AnalyticsManager::logEvent(const AnalyticLogDataVO& data) {
    each("logEvent", [&](IAnalyticsModel& m) { m.logEvent(data); });
}

void AnalyticsManager::logScreen(const std::string& name) {
    each("logScreen", [&](IAnalyticsModel& m) { m.logScreen(name); });
}

void AnalyticsManager::logError(const std::string& error) {
    each("logError", [&](IAnalyticsModel& m) { m.logError(error); });
}

}  // namespace qm
