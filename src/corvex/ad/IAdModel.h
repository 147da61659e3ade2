#pragma once

#include <string>

namespace qm {

// One ad network behind the ad manager.
class IAdModel {
  public:
    virtual ~IAdModel() = default;
    virtual void showInterstitial(const std::string& location, bool force) = 0;
    virtual void showBanner(const std::string& location, bool force) = 0;
    virtual void showVideo(const std::string& location, bool force) = 0;
    virtual void cacheAd(const std::string& location) = 0;
    virtual void destroyBanner() = 0;
    virtual void ToggleVisible(bool visible) = 0;
    virtual void start() = 0;
};

}  // namespace qm
