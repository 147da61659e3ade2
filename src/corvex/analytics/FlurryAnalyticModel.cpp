#include "corvex/analytics/FlurryAnalyticModel.h"

#include "corvex/core/CorvexConfig.h"

namespace qm {

FlurryAnalyticModel::FlurryAnalyticModel(std::unique_ptr<IFlurryClient> client)
    : _client(std::move(client)) {}

void FlurryAnalyticModel::openSession() {
    _client->startSession(
        CorvexConfig::byPlatform(CorvexConfig::FLURRY_ANDROID_API_KEY, CorvexConfig::FLURRY_IOS_API_KEY),
        CorvexConfig::GAME_VERSION_ANDROID, "userId2");
}

void FlurryAnalyticModel::start() {
    if (_client && _client->isSupported()) openSession();
}

void FlurryAnalyticModel::logEvent(const AnalyticLogDataVO& data) {
    if (!_client || !_client->isSupported()) return;
    _client->logEvent(data.category, data.param);
    _client->endSession();
}

}  // namespace qm
