#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corvex/ad/IAdModel.h"
#include "corvex/ad/extension/IVideoNetwork.h"

namespace qm {

// Rewarded and regular video ads through the video network (Vungle). The game installs
// rewardFunction at start-up; it is called once for a video watched past 80 % of its length.
class VungleModel : public IAdModel {
  public:
    static constexpr double REWARD_SHARE = 0.8;
    static inline const std::string USER_TAG = "tagtest01";

    static inline std::function<void()> rewardFunction = [] {};
    static inline std::function<void()> dismissedFunction = [] {};

    // No network: unsupported, every operation only writes the support line.
    explicit VungleModel(std::unique_ptr<IVideoNetwork> network);
    ~VungleModel() override;

    void showInterstitial(const std::string& location, bool force) override;
    void showBanner(const std::string& location, bool force) override;
    void showVideo(const std::string& location, bool force) override;
    void cacheAd(const std::string&) override {}
    void destroyBanner() override {}
    void ToggleVisible(bool) override {}
    void start() override;

    // The started model's network: an ad is ready (false where unsupported).
    static bool isAdAvailable();
    static void setSoundEnabled(bool value);

    // Whether a view of this share pays: a finite, positive length and more than 80 % watched.
    static bool earnsReward(double watched, double length);

  private:
    bool supported() const;
    bool checkSupported() const;
    void adViewed(double watched, double length);
    void display(const std::string& location, bool force, bool rewarded);

    static inline VungleModel* _current = nullptr;
    std::unique_ptr<IVideoNetwork> _network;
    bool _started = false;
    // An ad was put up and has not reported its view yet: one ad pays at most once.
    bool _awaitingView = false;
};

}  // namespace qm
