#include "corvex/analytics/AnalyticsManager.h"

#include "corvex/core/APIManager.h"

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

void AnalyticsManager::logEvent(const AnalyticLogDataVO& data) {
    if (!APIManager::isInitialized) return;
    auto models = _models;  // a model may register another while being told
    for (auto& [name, model] : models)
        if (model) model->logEvent(data);
}

void AnalyticsManager::logScreen(const std::string& name) {
    if (!APIManager::isInitialized) return;
    auto models = _models;
    for (auto& [key, model] : models)
        if (model) model->logScreen(name);
}

void AnalyticsManager::logError(const std::string& error) {
    if (!APIManager::isInitialized) return;
    auto models = _models;
    for (auto& [key, model] : models)
        if (model) model->logError(error);
}

}  // namespace qm
