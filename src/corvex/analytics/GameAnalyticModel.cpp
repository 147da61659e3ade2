#include "corvex/analytics/GameAnalyticModel.h"

#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"

namespace qm {

GameAnalyticModel::GameAnalyticModel(std::unique_ptr<IGameAnalyticsClient> client)
    : _client(std::move(client)) {}

void GameAnalyticModel::start() {
    if (!_client || !_client->isSupported()) {
        plat::Log::line("GameAnalytics is not supported on this platform.");
        return;
    }
    if (_started) return;
    IGameAnalyticsClient::Setup setup;
    setup.secretKey = CorvexConfig::byPlatform(CorvexConfig::GAME_ANALYTICS_SECRET_KEY_ANDROID,
                                               CorvexConfig::GAME_ANALYTICS_SECRET_KEY_IOS);
    setup.gameKey = CorvexConfig::byPlatform(CorvexConfig::GAME_ANALYTICS_GAME_KEY_ANDROID,
                                             CorvexConfig::GAME_ANALYTICS_GAME_KEY_IOS);
    setup.build =
        CorvexConfig::byPlatform(CorvexConfig::GAME_VERSION_ANDROID, CorvexConfig::GAME_VERSION_IOS);
    setup.useVendorIdentifier = true;
    _client->start(setup);
    _started = true;
}

void GameAnalyticModel::logEvent(const AnalyticLogDataVO& data) {
    if (!_started) return;
    std::optional<std::string> area;
    if (data.label && !data.label->empty()) area = data.label;
    _client->addDesignEvent(data.action, data.value, area);
}

void GameAnalyticModel::logError(const std::string& error) {
    if (_started) _client->addErrorEvent("error", error);
}

}  // namespace qm
