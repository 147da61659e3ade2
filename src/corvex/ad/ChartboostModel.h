#pragma once

#include <memory>
#include <string>

#include "corvex/ad/IAdModel.h"
#include "corvex/ad/IMoreGames.h"
#include "corvex/ad/extension/IChartboostNetwork.h"

namespace qm {

// Interstitials and the more-apps page through one network (Chartboost); registered both as
// ad model and as more-games model, started once. A more-apps request without a cached page
// asks for one and shows it as soon as it is cached.
class ChartboostModel : public IAdModel, public IMoreGames {
  public:
    // No network: every operation does nothing.
    explicit ChartboostModel(std::unique_ptr<IChartboostNetwork> network);

    void showInterstitial(const std::string& location, bool force) override;
    void showBanner(const std::string&, bool) override {}
    void showVideo(const std::string& location, bool force) override;
    void cacheAd(const std::string& location) override;
    void destroyBanner() override {}
    void ToggleVisible(bool) override {}
    void start() override;

    void ShowMoreApp() override;
    void CachMoreApp() override;

    bool clicked() const { return _clicked; }

  private:
    bool ready() const { return _chartboost && _isStarted; }

    std::unique_ptr<IChartboostNetwork> _chartboost;
    bool _isStarted = false;
    bool _clicked = false;
};

}  // namespace qm
