#pragma once

#include <functional>
#include <optional>
#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

enum class BannerVAlign { Top, Center, Bottom };

// The banner and interstitial network (AdMob) as the ad model sees it.
class IBannerNetwork : public Extension {
  public:
    struct Listener {
        std::function<void(const std::string& reason)> failedToReceive;
        std::function<void()> received;
        std::function<void()> screenPresented;
        std::function<void()> screenDismissed;
        std::function<void()> leaveApplication;
    };

    // Empty unit identifiers mean none for that platform.
    virtual void init(const std::string& androidBannerUnit, const std::string& iosBannerUnit) = 0;
    virtual void setListener(Listener listener) = 0;
    virtual void loadInterstitial(const std::string& androidUnit, const std::string& iosUnit) = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    // A full-width banner at the left; no vertical alignment when none is given.
    virtual void showSmartBanner(std::optional<BannerVAlign> vertical) = 0;
    // False when there is no banner to show or hide.
    virtual bool setVisibility(bool visible) = 0;
    // False when there was no banner.
    virtual bool destroyBanner() = 0;
};

}  // namespace qm
