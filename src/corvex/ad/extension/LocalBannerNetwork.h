#pragma once

#include <memory>

#include "corvex/ad/extension/IBannerNetwork.h"

namespace qm {

class AdBannerStripVC;
class InterstitialOverlayVC;

// The banner network's stand-in: a grey strip for the banner and a full-screen overlay for the
// interstitial. An interstitial load arrives half a second after it is asked for.
class LocalBannerNetwork : public IBannerNetwork {
  public:
    static constexpr double LOAD_MS = 500;

    ~LocalBannerNetwork() override;

    void init(const std::string& androidBannerUnit, const std::string& iosBannerUnit) override;
    void setListener(Listener listener) override { _listener = std::move(listener); }
    void loadInterstitial(const std::string& androidUnit, const std::string& iosUnit) override;
    bool isInterstitialReady() const override { return _interstitialReady; }
    void showInterstitial() override;
    void showSmartBanner(std::optional<BannerVAlign> vertical) override;
    bool setVisibility(bool visible) override;
    bool destroyBanner() override;

    AdBannerStripVC* banner() const { return _banner.get(); }
    InterstitialOverlayVC* interstitial() const { return _interstitial.get(); }

  private:
    Listener _listener;
    bool _interstitialReady = false;
    bool _loading = false;
    std::shared_ptr<AdBannerStripVC> _banner;
    std::shared_ptr<InterstitialOverlayVC> _interstitial;
};

}  // namespace qm
