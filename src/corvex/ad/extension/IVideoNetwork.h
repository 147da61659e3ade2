#pragma once

#include <functional>
#include <string>
#include <vector>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The video network (Vungle) as the ad model sees it.
class IVideoNetwork : public Extension {
  public:
    enum class Orientation { MatchVideo, AutoRotate };
    struct Listener {
        std::function<void()> adStarted;
        // Seconds watched and the video's length, as the network reports them.
        std::function<void(double watched, double length)> adViewed;
        std::function<void()> adFinished;
    };

    virtual void init(const std::vector<std::string>& appKeys) = 0;
    virtual void setListener(Listener listener) = 0;
    virtual std::string sdkVersion() const = 0;
    virtual void setSoundEnabled(bool on) = 0;
    virtual bool isAdAvailable() const = 0;
    virtual void displayIncentivizedAd(const std::string& userTag, Orientation orientation, bool flag) = 0;
    virtual void displayAd(Orientation orientation, bool flag) = 0;
};

}  // namespace qm
