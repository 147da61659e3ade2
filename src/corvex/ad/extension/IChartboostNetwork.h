#pragma once

#include <functional>
#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The interstitial and more-apps network (Chartboost) as the ad model sees it. Every notice
// names the network's location it is about.
class IChartboostNetwork : public Extension {
  public:
    using Notice = std::function<void(const std::string& location)>;
    struct Listener {
        Notice moreAppsFailed, moreAppsCached, moreAppsShown, moreAppsDismissed;
        Notice interstitialCached, interstitialFailed, interstitialShown, interstitialDismissed;
    };

    virtual void init(const std::string& appId, const std::string& appSignature) = 0;
    virtual void setListener(Listener listener) = 0;
    virtual bool hasCachedInterstitial(const std::string& location) const = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;
    virtual void showInterstitial(const std::string& location) = 0;
    virtual bool hasCachedMoreApps() const = 0;
    virtual void cacheMoreApps() = 0;
    virtual void showMoreApps() = 0;
};

}  // namespace qm
