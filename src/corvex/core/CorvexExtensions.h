#pragma once

#include <functional>
#include <memory>

namespace qm {

class IBannerNetwork;
class IVideoNetwork;
class IChartboostNetwork;
class IGameAnalyticsClient;
class IWebAnalyticsTracker;
class IFlurryClient;
class IGameServicesExtension;
class ISocialExtension;
class IRatePrompt;
class IWinBackExtension;

// Where each outside service's extension comes from when start-up creates its model. On this
// machine no real service exists: the default set makes the local stand-ins, tests put their
// own fakes in. A factory that is unset, or that makes nothing, stands for an extension the
// device lacks; its model then does nothing.
struct CorvexExtensions {
    template <class T>
    using Factory = std::function<std::unique_ptr<T>()>;

    Factory<IBannerNetwork> banner;
    Factory<IVideoNetwork> video;
    Factory<IChartboostNetwork> chartboost;
    Factory<IGameAnalyticsClient> gameAnalytics;
    Factory<IWebAnalyticsTracker> webAnalytics;
    Factory<IFlurryClient> flurry;
    Factory<IGameServicesExtension> gameServices;
    Factory<ISocialExtension> social;
    Factory<IRatePrompt> rate;
    Factory<IWinBackExtension> winBack;

    // The set start-up uses.
    static CorvexExtensions& current();
    static CorvexExtensions localStandIns();

    template <class T>
    static std::unique_ptr<T> make(const Factory<T>& factory) {
        return factory ? factory() : nullptr;
    }
};

}  // namespace qm
