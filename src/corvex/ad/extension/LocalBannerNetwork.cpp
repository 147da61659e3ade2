#include "corvex/ad/extension/LocalBannerNetwork.h"

#include "corvex/ad/view/AdBannerStripVC.h"
#include "corvex/ad/view/InterstitialOverlayVC.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "platform/core/Log.h"

namespace qm {

LocalBannerNetwork::~LocalBannerNetwork() {
    if (_banner) CorvexOverlay::hide(_banner.get());
    if (_interstitial) CorvexOverlay::hide(_interstitial.get());
}

void LocalBannerNetwork::init(const std::string&, const std::string&) {
    plat::Log::line("AdMob stand-in ready (ads are drawn locally)");
}

void LocalBannerNetwork::loadInterstitial(const std::string&, const std::string&) {
    if (_interstitialReady || _loading) return;
    _loading = true;
    deliver(
        [this] {
            _loading = false;
            _interstitialReady = true;
            if (_listener.received) _listener.received();
        },
        LOAD_MS);
}

void LocalBannerNetwork::showInterstitial() {
    if (!_interstitialReady || _interstitial) return;
    _interstitialReady = false;
    _interstitial = std::make_shared<InterstitialOverlayVC>("AdMob", [this] {
        _interstitial.reset();
        deliver([this] {
            if (_listener.screenDismissed) _listener.screenDismissed();
        });
    });
    CorvexOverlay::show(_interstitial);
    deliver([this] {
        if (_listener.screenPresented) _listener.screenPresented();
    });
}

void LocalBannerNetwork::showSmartBanner(std::optional<BannerVAlign> vertical) {
    if (_banner) CorvexOverlay::hide(_banner.get());
    _banner = std::make_shared<AdBannerStripVC>(vertical, [this] {
        deliver([this] {
            if (_listener.leaveApplication) _listener.leaveApplication();
        });
    });
    CorvexOverlay::show(_banner);
    deliver([this] {
        if (_listener.received) _listener.received();
    });
}

bool LocalBannerNetwork::setVisibility(bool visible) {
    if (!_banner) return false;
    _banner->setVisible(visible);
    return true;
}

bool LocalBannerNetwork::destroyBanner() {
    if (!_banner) return false;
    CorvexOverlay::hide(_banner.get());
    _banner.reset();
    return true;
}

}  // namespace qm
