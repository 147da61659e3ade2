#include "corvex/ad/ChartboostModel.h"

#include "corvex/ad/FrequencyRule.h"
#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"

namespace qm {

ChartboostModel::ChartboostModel(std::unique_ptr<IChartboostNetwork> network)
    : _chartboost(std::move(network)) {}

void ChartboostModel::start() {
    if (_isStarted) return;
    if (!_chartboost || !_chartboost->isSupported()) {
        plat::Log::line("Chartboost is not supported on this platform.");
        return;
    }
    _isStarted = true;
    _chartboost->init(CorvexConfig::byPlatform(CorvexConfig::CHARTBOOST_APP_ID_ANDROID,
                                               CorvexConfig::CHARTBOOST_APP_ID_IOS),
                      CorvexConfig::byPlatform(CorvexConfig::CHARTBOOST_APP_SIGNATURE_ANDROID,
                                               CorvexConfig::CHARTBOOST_APP_SIGNATURE_IOS));
    auto line = [](const char* what) {
        return [what](const std::string& location) {
            plat::Log::line(std::string("Chartboost:  ") + what + location);
        };
    };
    IChartboostNetwork::Listener listener;
    listener.moreAppsFailed = line("Moreapp screen failed to load: ");
    listener.moreAppsCached = [this](const std::string& location) {
        plat::Log::line("Chartboost:  Moreapp screen cached: " + location);
        if (!_clicked) return;
        _clicked = false;
        _chartboost->showMoreApps();
    };
    listener.interstitialCached = line("onInterstitialCached: ");
    listener.interstitialFailed = line("onInterstitialFailed: ");
    listener.interstitialShown = line("onInterstitialShowed: ");
    listener.interstitialDismissed = line("onInterstitialDismissed: ");
    _chartboost->setListener(std::move(listener));
}

void ChartboostModel::showInterstitial(const std::string& location, bool force) {
    if (!ready()) return;
    if (FrequencyRule::takeTurn(location, force)) _chartboost->showInterstitial(location);
}

void ChartboostModel::showVideo(const std::string& location, bool force) {
    showInterstitial(location, force);
}

void ChartboostModel::cacheAd(const std::string& location) {
    if (ready() && !_chartboost->hasCachedInterstitial(location)) _chartboost->cacheInterstitial(location);
}

void ChartboostModel::ShowMoreApp() {
    if (!ready()) return;
    if (_chartboost->hasCachedMoreApps()) {
        _chartboost->showMoreApps();
    } else {
        _chartboost->cacheMoreApps();
        _clicked = true;
    }
}

void ChartboostModel::CachMoreApp() {
    if (ready() && !_chartboost->hasCachedMoreApps()) _chartboost->cacheMoreApps();
}

}  // namespace qm
