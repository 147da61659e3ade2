#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvex/ad/IAdModel.h"
#include "corvex/ad/extension/IBannerNetwork.h"
#include "platform/core/Trackable.h"

namespace qm {

// Banners and interstitials through the banner network (AdMob). An interstitial is loaded 3 s
// after the start and 10 s after each one shown, and shown on a later request; pending loads
// are all dropped when an ad arrives and when an interstitial request passes its rule.
class GoogleAdModel : public IAdModel, public plat::Trackable {
  public:
    static constexpr double FIRST_LOAD_DELAY_MS = 3000;
    static constexpr double NEXT_LOAD_DELAY_MS = 10000;

    // No network: the model does nothing (after one line at its start).
    explicit GoogleAdModel(std::unique_ptr<IBannerNetwork> network);
    ~GoogleAdModel() override;

    void showInterstitial(const std::string& location, bool force) override;
    void showBanner(const std::string& location, bool force) override;
    void showVideo(const std::string& location, bool force) override;
    void cacheAd(const std::string& location) override;
    void destroyBanner() override;
    void ToggleVisible(bool visible) override;
    void start() override;

    bool bannerActive() const { return _bannerActive; }
    // Interstitial loads waiting on the clock.
    std::size_t pendingLoads() const;

  private:
    bool started() const { return _network && _started; }
    void loadInterstitial();
    void scheduleLoad(double delayMs);
    void cancelPendingLoads();

    std::unique_ptr<IBannerNetwork> _network;
    bool _started = false;
    bool _bannerActive = false;
    std::map<std::string, BannerVAlign> _posDic;
    std::vector<std::uint64_t> _loads;
};

}  // namespace qm
