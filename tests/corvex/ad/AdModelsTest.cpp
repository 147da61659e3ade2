// The ad manager and its three ad models on fake networks, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "corvex/ad/GoogleAdModel.h"
#include "corvex/ad/VungleModel.h"
#include "platform/core/Log.h"
#include "support/CorvexFixture.h"

using namespace qm;
using namespace qmtest;

namespace {

// Each test begins with the services started and the call list emptied, so it sees only the calls
// it causes itself. The reward callback merely counts how often a video paid.
struct AdModelsTest : CorvexFixture {
    void SetUp() override {
        CorvexFixture::SetUp();
        VungleModel::rewardFunction = [this] { ++rewards; };
        start();
        fakes.calls.clear();
    }
    void TearDown() override {
        // The callback is static and holds this, so it must be replaced before the fixture is
        // gone; a later video would otherwise count into a dead object.
        VungleModel::rewardFunction = [] {};
        CorvexFixture::TearDown();
    }
    AdManager& ads() { return api().adManager(); }
    GoogleAdModel& admob() { return *dynamic_cast<GoogleAdModel*>(ads().model("admob")); }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(fakes.calls.begin(), fakes.calls.end(), call));
    }
    // Hands out the live record, so a test can change a frequency in place and the next request
    // follows it. at() throws for a location that has no record.
    LocationDataVO& record(const std::string& location) { return CorvexConfig::AdLocationMap.at(location); }

    int rewards = 0;
};

TEST_F(AdModelsTest, AdMobLoadsAnInterstitialThreeSecondsAfterItsStart) {
    EXPECT_EQ(admob().pendingLoads(), 1u);
    advance(2999);
    EXPECT_EQ(count("admob load"), 0);
    advance(1);
    EXPECT_EQ(count("admob load"), 1);
    EXPECT_EQ(admob().pendingLoads(), 0u);
}

TEST_F(AdModelsTest, EverySecondLevelCompletedReachesAdMobAndSkippedOnesLeaveTheLoadPending) {
    fakes.banner->interstitialReady = true;
    std::string passed;
    for (int i = 0; i < 5; ++i) {
        // The list is not cleared inside the loop, so each request is judged by the growth of the
        // count. The requests find the counter at 0, 1, 2, 3 and 4; the even ones pass, which
        // gives x.x.x.
        const int before = count("admob showInterstitial");
        const std::size_t pendingBefore = admob().pendingLoads();
        ads().showAd("levelCompleted");
        const bool shown = count("admob showInterstitial") > before;
        passed += shown ? 'x' : '.';
        // A skipped request leaves the pending load; a shown one leaves only the next, 10 s on.
        EXPECT_EQ(admob().pendingLoads(), shown ? 1u : pendingBefore) << "request " << i + 1;
    }
    EXPECT_EQ(passed, "x.x.x");
    EXPECT_EQ(record("levelCompleted").requestCounter, 5);
    // The load after a shown interstitial comes 10 s later.
    fakes.calls.clear();
    // The clock stood still during the loop, so the 10000 ms run from the last shown interstitial.
    // The single load shows that those set by the earlier ones are gone.
    advance(9999);
    EXPECT_EQ(count("admob load"), 0);
    advance(1);
    EXPECT_EQ(count("admob load"), 1);
}

TEST_F(AdModelsTest, WithoutAReadyInterstitialAPassingRequestLoadsOneInstead) {
    // The load goes out at once and replaces the one due at 3 s; if that one stayed pending, a
    // second load would follow.
    ads().showAd("levelCompleted");
    EXPECT_EQ(fakes.calls, (Calls{"admob load"}));
    EXPECT_EQ(admob().pendingLoads(), 0u) << "the pending first load was dropped";
}

TEST_F(AdModelsTest, AnArrivingAdDropsThePendingLoads) {
    fakes.banner->emitReceived();
    advance(1);
    EXPECT_EQ(admob().pendingLoads(), 0u);
    // By the end of this step 5001 ms have passed, well beyond the 3000 ms of the first load, so a
    // timer still alive would have fired.
    advance(5000);
    EXPECT_EQ(count("admob load"), 0);
}

TEST_F(AdModelsTest, OneBannerAtATimeUntilItIsDestroyed) {
    ads().showAd("gameStart");
    ads().showAd("gameStart");
    EXPECT_EQ(fakes.calls, (Calls{"admob banner bottom"}));
    EXPECT_TRUE(admob().bannerActive());
    EXPECT_EQ(record("gameStart").requestCounter, 0) << "banners take no turn";
    ads().destroyBanner();
    EXPECT_FALSE(admob().bannerActive());
    ads().showAd("gameStart");
    EXPECT_EQ(count("admob banner bottom"), 2);
}

TEST_F(AdModelsTest, VisibilityWithoutABannerPutsUpABottomBanner) {
    plat::Log::Capture log;
    ads().toggleVisibility(false);
    EXPECT_TRUE(log.contains("cant change visibility - do you have an ad loaded?"));
    EXPECT_EQ(count("admob banner bottom"), 0);
    ads().toggleVisibility(true);
    EXPECT_EQ(count("admob banner bottom"), 1);
    EXPECT_FALSE(admob().bannerActive()) << "this path leaves the banner flag as it was";
    fakes.calls.clear();
    // The same call that only logged a message above now reaches the network although
    // bannerActive() is still false, so hiding does not depend on that flag.
    ads().toggleVisibility(false);
    EXPECT_EQ(fakes.calls, (Calls{"admob visible false"}));
}

TEST_F(AdModelsTest, BannerCallsReachAdMobWhateverTheLocationsSay) {
    // showAd() needs a location's record to find its network; with the map empty, the two calls
    // below must reach AdMob without one.
    CorvexConfig::AdLocationMap.clear();
    ads().toggleVisibility(true);
    ads().destroyBanner();
    EXPECT_EQ(count("admob visible true"), 1);
    EXPECT_EQ(count("admob destroyBanner"), 1);
}

TEST_F(AdModelsTest, RequestsThatFindNoNetworkDoNothingAndCountNothing) {
    // One record names a known network with an ad type it does not serve, the other a proper type
    // with a publisher that has no model. "unknown" in the loop below has no record at all.
    LocationDataVO odd;
    odd.location = "odd";
    odd.publisher = "admob";
    odd.adType = "popup";
    CorvexConfig::AdLocationMap["odd"] = odd;
    LocationDataVO nobody = odd;
    nobody.location = "nobody";
    nobody.publisher = "inmobi";
    nobody.adType = "interstitial";
    CorvexConfig::AdLocationMap["nobody"] = nobody;
    for (const char* location : {"levelStart", "unknown", "odd", "nobody"}) ads().showAd(location);
    EXPECT_TRUE(fakes.calls.empty());
    EXPECT_EQ(record("levelStart").requestCounter, 0);
    EXPECT_EQ(record("nobody").requestCounter, 0);
}

TEST_F(AdModelsTest, FrequencyZeroLetsNothingThroughButCounts) {
    record("getMoreCoin").frequency = 0;
    for (int i = 0; i < 3; ++i) ads().showAd("getMoreCoin");
    EXPECT_TRUE(fakes.calls.empty());
    EXPECT_EQ(record("getMoreCoin").requestCounter, 3);
    ads().showAd("getMoreCoin", true);
    EXPECT_EQ(fakes.calls, (Calls{"vungle rewarded tagtest01"}));
}

TEST_F(AdModelsTest, NoVideoAvailableUsesTheTurnAndPaysNothing) {
    fakes.video->adAvailable = false;
    plat::Log::Capture log;
    for (int i = 0; i < 3; ++i) ads().showAd("getMoreCoin");
    EXPECT_EQ(log.count("No Ad available!"), 3u);
    // The turn is spent although nothing played; an unsupported network, in contrast, leaves the
    // counter alone.
    EXPECT_EQ(record("getMoreCoin").requestCounter, 3);
    fakes.video->emitViewed(30, 30);
    advance(1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdModelsTest, TheRewardNeedsMoreThanEightyPercentOfAVideoWithALength) {
    struct Case {
        double watched, length;
        int paid;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // 8/10 is exactly the limit and fails, 8.1/10 passes. -9/-10 gives 0.9 and inf/10 gives
    // infinity, so a bare ratio test would pay for both; sign and finiteness matter as well.
    for (const Case& c :
         {Case{8, 10, 0}, Case{8.1, 10, 1}, Case{81, 100, 1}, Case{10, 10, 1}, Case{0, 0, 0}, Case{5, 0, 0},
          Case{-9, -10, 0}, Case{nan, 10, 0}, Case{10, nan, 0}, Case{inf, 10, 0}, Case{10, inf, 0}}) {
        SCOPED_TRACE(std::to_string(c.watched) + "/" + std::to_string(c.length));
        rewards = 0;
        // Each case needs an ad of its own: one ad pays at most once, so a view after a paid one
        // would give 0 whatever its numbers.
        ads().showAd("getMoreCoin");
        fakes.video->emitViewed(c.watched, c.length);
        advance(1);
        EXPECT_EQ(rewards, c.paid);
    }
}

TEST_F(AdModelsTest, OneAdPaysAtMostOnce) {
    ads().showAd("getMoreCoin");
    plat::Log::Capture log;
    fakes.video->emitViewed(30, 30);
    fakes.video->emitViewed(30, 30);
    advance(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log.count("Event: AdViewed: Time: (30/30)"), 2u);
    // The next ad pays again.
    ads().showAd("getMoreCoin");
    fakes.video->emitViewed(25, 30);
    advance(1);
    EXPECT_EQ(rewards, 2);
}

TEST_F(AdModelsTest, ViewsArriveLaterNeverInsideTheRequest) {
    ads().showAd("getMoreCoin");
    fakes.video->emitViewed(30, 30);
    // Emitting the event does not run the callback; that happens once the clock moves, so the game
    // is not called back in the middle of its own request.
    EXPECT_EQ(rewards, 0);
    advance(1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdModelsTest, MoreGamesShowOnceWhenThePageIsCached) {
    auto& pages = api().moreGameManager();
    pages.ShowMoreApp("chartboost");
    pages.ShowMoreApp("chartboost");
    // Each request without a cached page asks for one, but the two leave a single wish, so the
    // page that arrives later shows once.
    EXPECT_EQ(fakes.calls, (Calls{"chartboost cacheMoreApps", "chartboost cacheMoreApps"}));
    // A failed load keeps the wish; the next cached page still shows, once.
    fakes.chartboost->emitMoreAppsFailed();
    advance(1);
    EXPECT_EQ(count("chartboost showMoreApps"), 0);
    fakes.chartboost->emitMoreAppsCached();
    advance(1);
    EXPECT_EQ(count("chartboost showMoreApps"), 1);
    fakes.chartboost->emitMoreAppsCached();
    advance(1);
    EXPECT_EQ(count("chartboost showMoreApps"), 1);
    // With a page cached, it shows at once.
    pages.ShowMoreApp("chartboost");
    EXPECT_EQ(count("chartboost showMoreApps"), 2);
    pages.ShowMoreApp("nobody");
    EXPECT_EQ(count("chartboost showMoreApps"), 2);
}

TEST_F(AdModelsTest, ChartboostInterstitialsFollowTheRuleAndCacheOnlyWhatIsMissing) {
    ads().showAd("skipGame");
    ads().cacheAd("skipGame");
    fakes.chartboost->cached.insert("skipGame");
    ads().cacheAd("skipGame");
    // The second cacheAd() finds the ad among the cached ones and asks for nothing.
    EXPECT_EQ(fakes.calls, (Calls{"chartboost show skipGame", "chartboost cache skipGame"}));
}

TEST_F(AdModelsTest, AnUnsupportedVideoNetworkCountsNothing) {
    // Support is switched off after the start, so the message below shows that the model asks
    // again at the request.
    fakes.video->supported = false;
    plat::Log::Capture log;
    ads().showAd("getMoreCoin");
    EXPECT_TRUE(log.contains("Vungle is not supported on this platform (not android or ios!)"));
    EXPECT_EQ(record("getMoreCoin").requestCounter, 0);
    EXPECT_FALSE(VungleModel::isAdAvailable());
}

}  // namespace
