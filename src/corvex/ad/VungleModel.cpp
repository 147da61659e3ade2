#include "corvex/ad/VungleModel.h"

#include <cmath>
#include <sstream>

#include "corvex/ad/FrequencyRule.h"
#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"

namespace qm {

namespace {

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

VungleModel::VungleModel(std::unique_ptr<IVideoNetwork> network) : _network(std::move(network)) {}

VungleModel::~VungleModel() {
    if (_current == this) _current = nullptr;
}

bool VungleModel::supported() const {
    return _network && _network->isSupported();
}

bool VungleModel::checkSupported() const {
    if (supported()) return true;
    plat::Log::line("Vungle is not supported on this platform (not android or ios!)");
    return false;
}

void VungleModel::start() {
    if (!checkSupported() || _started) return;
    _started = true;
    _current = this;
    plat::Log::line("initializing Vungle...");
    _network->init({CorvexConfig::VUNGLE_ANDROID_KEY});
    plat::Log::line("Vungle SDK version: " + _network->sdkVersion());
    _network->setSoundEnabled(CorvexConfig::VUNGLE_SOUND_ENABLED);
    IVideoNetwork::Listener listener;
    listener.adStarted = [] { plat::Log::line("Event: AdStarted"); };
    listener.adViewed = [this](double watched, double length) { adViewed(watched, length); };
    listener.adFinished = [] {
        if (dismissedFunction) dismissedFunction();
        plat::Log::line("Event: AdFinished: ");
    };
    _network->setListener(std::move(listener));
}

bool VungleModel::earnsReward(double watched, double length) {
    if (!std::isfinite(watched) || !std::isfinite(length) || length <= 0) return false;
    return watched / length > REWARD_SHARE;
}

void VungleModel::adViewed(double watched, double length) {
    plat::Log::line("Event: AdViewed: Time: (" + number(watched) + "/" + number(length) + ")");
    const bool first = _awaitingView;
    _awaitingView = false;
    if (!earnsReward(watched, length)) return;
    if (!first) {
        plat::Log::line("Vungle: this ad has already reported its view; no second reward");
        return;
    }
    if (rewardFunction) rewardFunction();
}

void VungleModel::display(const std::string& location, bool force, bool rewarded) {
    if (!checkSupported() || !_started) return;
    if (!FrequencyRule::takeTurn(location, force)) return;
    if (!_network->isAdAvailable()) {
        plat::Log::line("No Ad available!");
        return;
    }
    _awaitingView = true;
    if (rewarded) {
        plat::Log::line("Display incentivized ad...");
        _network->displayIncentivizedAd(USER_TAG, IVideoNetwork::Orientation::MatchVideo, true);
        plat::Log::line("Waiting for incentivized ad...");
    } else {
        plat::Log::line("Displaying interstitial ad...");
        _network->displayAd(IVideoNetwork::Orientation::AutoRotate, true);
        plat::Log::line("Waiting for interstitial ad...");
    }
}

void VungleModel::showVideo(const std::string& location, bool force) {
    display(location, force, true);
}

void VungleModel::showInterstitial(const std::string& location, bool force) {
    display(location, force, false);
}

void VungleModel::showBanner(const std::string& location, bool) {
    if (!checkSupported() || !_started) return;
    FrequencyRule::count(location);
}

bool VungleModel::isAdAvailable() {
    const bool supported = _current && _current->supported();
    plat::Log::line(std::string("VUNGLE SUPPORTED : ") + (supported ? "true" : "false"));
    if (!supported) {
        plat::Log::line("Vungle is not supported on this platform (not android or ios!)");
        return false;
    }
    return _current->_network->isAdAvailable();
}

void VungleModel::setSoundEnabled(bool value) {
    if (_current && _current->supported()) _current->_network->setSoundEnabled(value);
}

}  // namespace qm
