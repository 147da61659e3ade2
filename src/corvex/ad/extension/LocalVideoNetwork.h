#pragma once

#include <memory>

#include "corvex/ad/extension/IVideoNetwork.h"

namespace qm {

class RewardedVideoVC;

// The video network's stand-in: a silent countdown the length of a video, which the player may
// close at any time. It reports the start when the video shows, and the time watched and the end
// when it is closed.
class LocalVideoNetwork : public IVideoNetwork {
  public:
    static constexpr double VIDEO_SECONDS = 15;

    ~LocalVideoNetwork() override;

    void init(const std::vector<std::string>& appKeys) override;
    void setListener(Listener listener) override { _listener = std::move(listener); }
    std::string sdkVersion() const override { return "local stand-in 1.0"; }
    void setSoundEnabled(bool on) override { _sound = on; }
    bool isAdAvailable() const override { return _initialised && !_video; }
    void displayIncentivizedAd(const std::string& userTag, Orientation orientation, bool flag) override;
    void displayAd(Orientation orientation, bool flag) override;

    RewardedVideoVC* video() const { return _video.get(); }
    bool soundEnabled() const { return _sound; }

  private:
    void play(bool rewarded);

    Listener _listener;
    bool _initialised = false;
    bool _sound = false;
    std::shared_ptr<RewardedVideoVC> _video;
};

}  // namespace qm
