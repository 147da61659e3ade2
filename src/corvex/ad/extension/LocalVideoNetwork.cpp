#include "corvex/ad/extension/LocalVideoNetwork.h"

#include "corvex/ad/view/RewardedVideoVC.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "platform/core/Log.h"

namespace qm {

LocalVideoNetwork::~LocalVideoNetwork() {
    if (_video) CorvexOverlay::hide(_video.get());
}

void LocalVideoNetwork::init(const std::vector<std::string>&) {
    _initialised = true;
}

void LocalVideoNetwork::displayIncentivizedAd(const std::string&, Orientation, bool) {
    play(true);
}

void LocalVideoNetwork::displayAd(Orientation, bool) {
    play(false);
}

void LocalVideoNetwork::play(bool rewarded) {
    if (!isAdAvailable()) return;
    _video = std::make_shared<RewardedVideoVC>(VIDEO_SECONDS, rewarded, [this](double watched) {
        _video.reset();
        deliver([this, watched] {
            if (_listener.adViewed) _listener.adViewed(watched, VIDEO_SECONDS);
            if (_listener.adFinished) _listener.adFinished();
        });
    });
    CorvexOverlay::show(_video);
    deliver([this] {
        if (_listener.adStarted) _listener.adStarted();
    });
}

}  // namespace qm
