#include "corvex/core/CorvexExtensions.h"

#include "corvex/ad/extension/LocalBannerNetwork.h"
#include "corvex/ad/extension/LocalChartboostNetwork.h"
#include "corvex/ad/extension/LocalVideoNetwork.h"
#include "corvex/analytics/extension/IFlurryClient.h"
#include "corvex/analytics/extension/LocalGameAnalyticsClient.h"
#include "corvex/analytics/extension/LocalWebAnalyticsTracker.h"
#include "corvex/gameservices/extension/LocalGameServices.h"
#include "corvex/rate/extension/LocalRatePrompt.h"
#include "corvex/social/extension/LocalSocialExtension.h"
#include "corvex/winback/LocalWinBack.h"

namespace qm {

CorvexExtensions& CorvexExtensions::current() {
    static CorvexExtensions set = localStandIns();
    return set;
}

CorvexExtensions CorvexExtensions::localStandIns() {
    CorvexExtensions set;
    set.banner = [] { return std::make_unique<LocalBannerNetwork>(); };
    set.video = [] { return std::make_unique<LocalVideoNetwork>(); };
    set.chartboost = [] { return std::make_unique<LocalChartboostNetwork>(); };
    set.gameAnalytics = [] { return std::make_unique<LocalGameAnalyticsClient>(); };
    set.webAnalytics = [] { return std::make_unique<LocalWebAnalyticsTracker>(); };
    // No stand-in for Flurry: its model is never started.
    set.gameServices = [] { return std::make_unique<LocalGameServices>(); };
    set.social = [] { return std::make_unique<LocalSocialExtension>(); };
    set.rate = [] { return std::make_unique<LocalRatePrompt>(); };
    set.winBack = [] { return std::make_unique<LocalWinBack>(); };
    return set;
}

}  // namespace qm
