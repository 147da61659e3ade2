#include "corvex/ad/GoogleAdModel.h"

#include "corvex/ad/FrequencyRule.h"
#include "corvex/core/CorvexConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace qm {

GoogleAdModel::GoogleAdModel(std::unique_ptr<IBannerNetwork> network)
    : _network(std::move(network)),
      _posDic{
          {"center", BannerVAlign::Center}, {"top", BannerVAlign::Top}, {"bottom", BannerVAlign::Bottom}} {}

GoogleAdModel::~GoogleAdModel() {
    cancelPendingLoads();
}

void GoogleAdModel::start() {
    if (!_network || !_network->isSupported()) {
        plat::Log::line("AdMob is not supported on this platform.");
        return;
    }
    if (_started) return;
    _started = true;
    _network->init(CorvexConfig::ADMOB_ANDROID_BANNER_ID, CorvexConfig::ADMOB_IOS_BANNER_ID);
    IBannerNetwork::Listener listener;
    listener.failedToReceive = [](const std::string& reason) {
        plat::Log::line("ERROR receiving ad, reason: '" + reason + "'");
    };
    listener.received = [this] { cancelPendingLoads(); };
    listener.screenPresented = [] { plat::Log::line("Screen Presented."); };
    listener.screenDismissed = [] { plat::Log::line("Screen Dismissed."); };
    listener.leaveApplication = [] { plat::Log::line("Leave Application."); };
    _network->setListener(std::move(listener));
    scheduleLoad(FIRST_LOAD_DELAY_MS);
}

void GoogleAdModel::loadInterstitial() {
    if (started())
        _network->loadInterstitial(CorvexConfig::ADMOB_ANDROID_INTERSTITIAL_ID,
                                   CorvexConfig::ADMOB_IOS_INTERSTITIAL_ID);
}

void GoogleAdModel::scheduleLoad(double delayMs) {
    _loads.push_back(plat::Clock::main().callLater(
        delayMs,
        [this] {
            std::erase_if(_loads, [](std::uint64_t id) { return !plat::Clock::main().isPending(id); });
            loadInterstitial();
        },
        nullptr, this));
}

void GoogleAdModel::cancelPendingLoads() {
    for (std::uint64_t id : _loads) plat::Clock::main().cancel(id);
    _loads.clear();
}

std::size_t GoogleAdModel::pendingLoads() const {
    std::size_t n = 0;
    for (std::uint64_t id : _loads) n += plat::Clock::main().isPending(id) ? 1 : 0;
    return n;
}

void GoogleAdModel::showInterstitial(const std::string& location, bool force) {
    if (!started()) return;
    if (!FrequencyRule::takeTurn(location, force)) return;
    cancelPendingLoads();
    if (_network->isInterstitialReady()) {
        _network->showInterstitial();
        scheduleLoad(NEXT_LOAD_DELAY_MS);
    } else {
        loadInterstitial();
    }
}

void GoogleAdModel::showBanner(const std::string& location, bool) {
    if (!started() || _bannerActive) return;
    _bannerActive = true;
    std::optional<BannerVAlign> vertical;
    auto record = CorvexConfig::AdLocationMap.find(location);
    if (record != CorvexConfig::AdLocationMap.end() && record->second.position) {
        auto pos = _posDic.find(*record->second.position);
        if (pos != _posDic.end()) vertical = pos->second;
    }
    _network->showSmartBanner(vertical);
}

void GoogleAdModel::showVideo(const std::string& location, bool) {
    if (started()) FrequencyRule::count(location);
}

void GoogleAdModel::cacheAd(const std::string&) {
    loadInterstitial();
}

void GoogleAdModel::destroyBanner() {
    if (!started()) return;
    _bannerActive = false;
    _network->destroyBanner();  // nothing to remove is fine
}

void GoogleAdModel::ToggleVisible(bool visible) {
    if (!started()) return;
    if (_network->setVisibility(visible)) return;
    plat::Log::line("cant change visibility - do you have an ad loaded?");
    if (visible) _network->showSmartBanner(BannerVAlign::Bottom);
}

}  // namespace qm
