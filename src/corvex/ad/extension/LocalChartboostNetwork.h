#pragma once

#include <memory>
#include <set>
#include <string>

#include "corvex/ad/extension/IChartboostNetwork.h"

namespace qm {

class InterstitialOverlayVC;
class MoreGamesOverlayVC;

// The interstitial and more-apps network's stand-in: a cache request is answered after a short
// while, an interstitial shows as a full-screen test ad and the more-apps page as a "More games"
// page; each reports when it shows and when it is closed.
class LocalChartboostNetwork : public IChartboostNetwork {
  public:
    static constexpr double CACHE_MS = 300;

    ~LocalChartboostNetwork() override;

    void init(const std::string& appId, const std::string& appSignature) override;
    void setListener(Listener listener) override { _listener = std::move(listener); }
    bool hasCachedInterstitial(const std::string& location) const override {
        return _cached.count(location) != 0;
    }
    void cacheInterstitial(const std::string& location) override;
    void showInterstitial(const std::string& location) override;
    bool hasCachedMoreApps() const override { return _moreAppsCached; }
    void cacheMoreApps() override;
    void showMoreApps() override;

    MoreGamesOverlayVC* moreGames() const { return _moreGames.get(); }
    InterstitialOverlayVC* interstitial() const { return _interstitial.get(); }

  private:
    void notify(Notice Listener::*which, const std::string& location);

    Listener _listener;
    std::set<std::string> _cached;
    bool _moreAppsCached = false;
    bool _moreAppsCaching = false;
    std::shared_ptr<MoreGamesOverlayVC> _moreGames;
    std::shared_ptr<InterstitialOverlayVC> _interstitial;
};

}  // namespace qm
