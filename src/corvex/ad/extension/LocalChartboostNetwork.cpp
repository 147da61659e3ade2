#include "corvex/ad/extension/LocalChartboostNetwork.h"

#include "corvex/ad/view/InterstitialOverlayVC.h"
#include "corvex/ad/view/MoreGamesOverlayVC.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "platform/core/Log.h"

namespace qm {

namespace {

const std::string MORE_APPS_LOCATION = "Default";

}  // namespace

LocalChartboostNetwork::~LocalChartboostNetwork() {
    if (_moreGames) CorvexOverlay::hide(_moreGames.get());
    if (_interstitial) CorvexOverlay::hide(_interstitial.get());
}

void LocalChartboostNetwork::init(const std::string&, const std::string&) {
    plat::Log::line("Chartboost stand-in ready (pages are drawn locally)");
}

void LocalChartboostNetwork::notify(Notice Listener::*which, const std::string& location) {
    deliver([this, which, location] {
        if (_listener.*which) (_listener.*which)(location);
    });
}

void LocalChartboostNetwork::cacheInterstitial(const std::string& location) {
    deliver(
        [this, location] {
            _cached.insert(location);
            if (_listener.interstitialCached) _listener.interstitialCached(location);
        },
        CACHE_MS);
}

void LocalChartboostNetwork::showInterstitial(const std::string& location) {
    if (_interstitial) return;
    _cached.erase(location);
    _interstitial = std::make_shared<InterstitialOverlayVC>("Chartboost", [this, location] {
        _interstitial.reset();
        notify(&Listener::interstitialDismissed, location);
    });
    CorvexOverlay::show(_interstitial);
    notify(&Listener::interstitialShown, location);
}

void LocalChartboostNetwork::cacheMoreApps() {
    if (_moreAppsCaching) return;
    _moreAppsCaching = true;
    deliver(
        [this] {
            _moreAppsCaching = false;
            _moreAppsCached = true;
            if (_listener.moreAppsCached) _listener.moreAppsCached(MORE_APPS_LOCATION);
        },
        CACHE_MS);
}

void LocalChartboostNetwork::showMoreApps() {
    if (_moreGames) return;
    _moreAppsCached = false;  // a page is shown once
    _moreGames = std::make_shared<MoreGamesOverlayVC>([this] {
        _moreGames.reset();
        notify(&Listener::moreAppsDismissed, MORE_APPS_LOCATION);
    });
    CorvexOverlay::show(_moreGames);
    notify(&Listener::moreAppsShown, MORE_APPS_LOCATION);
}

}  // namespace qm
