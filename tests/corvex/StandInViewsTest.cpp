// The stand-ins a player sees in place of the outside services, drawn headless over a stand-in
// game screen and written to build/corvex/*.png; the pixels must show each one where it belongs,
// above the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "corvex/ad/extension/LocalBannerNetwork.h"
#include "corvex/ad/extension/LocalChartboostNetwork.h"
#include "corvex/ad/extension/LocalVideoNetwork.h"
#include "corvex/ad/view/AdBannerStripVC.h"
#include "corvex/ad/view/InterstitialOverlayVC.h"
#include "corvex/ad/view/MoreGamesOverlayVC.h"
#include "corvex/ad/view/RewardedVideoVC.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInButton.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "corvex/core/view/StandInStyle.h"
#include "corvex/gameservices/extension/LocalGameServices.h"
#include "corvex/gameservices/view/LeaderboardOverlayVC.h"
#include "corvex/rate/RateModel.h"
#include "corvex/rate/extension/LocalRatePrompt.h"
#include "corvex/social/extension/LocalSocialExtension.h"
#include "platform/display/Quad.h"
#include "platform/io/TempDir.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"

using namespace qm;

namespace {

constexpr std::uint32_t GAME = 0x3a7bd5;  // the stand-in game screen under the overlays

std::uint32_t rgb(std::uint32_t rgba) {
    return rgba >> 8;
}

// The colour, darkened as the dialogs' dimmer darkens what lies under it.
std::uint32_t dimmed(std::uint32_t color) {
    auto channel = [&](int shift) {
        return static_cast<std::uint32_t>(((color >> shift) & 0xff) * (1 - StandInStyle::DIMMER_ALPHA) + 0.5)
               << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 6) {
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

struct StandInViewsTest : ::testing::Test {
    void SetUp() override {
        APIManager::resetForTests();
        ASSERT_TRUE(h.ok());
        testsupport::registerGameFonts();
        // A game screen and a popup on it, as the game's display would hold them.
        h.stage().addChild(std::make_shared<plat::Quad>(720, 1280, GAME));
        auto popup = h.stage().addChild(std::make_shared<plat::Quad>(400, 300, 0xffcc00));
        popup->setPosition(160, 490);
    }
    void TearDown() override { APIManager::resetForTests(); }
    std::string png(const std::string& name) {
        auto dir = std::filesystem::path(QM_APP_DIR).parent_path() / "corvex";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / (name + ".png")).string();
        h.advance(50);
        EXPECT_TRUE(h.capturePNG(path)) << path;
        grab();
        return path;
    }
    // Frames are drawn at the design size here, so a stage point is a pixel.
    void grab() { shot = h.frame(); }
    void frames(double ms) {
        h.advance(ms);
        grab();
    }
    std::uint32_t at(double x, double y) { return rgb(shot.at(static_cast<int>(x), static_cast<int>(y))); }
    // How many colours a band of the picture holds: text shows as many.
    std::size_t colours(double x0, double y0, double x1, double y1) {
        std::set<std::uint32_t> seen;
        for (double y = y0; y < y1; y += 2)
            for (double x = x0; x < x1; x += 2) seen.insert(at(x, y));
        return seen.size();
    }
    // The dialog's top: the overlay's last child.
    StandInDialogVC* dialog() {
        auto& layer = CorvexOverlay::layer();
        return layer.numChildren()
                   ? dynamic_cast<StandInDialogVC*>(layer.getChildAt(layer.numChildren() - 1).get())
                   : nullptr;
    }
    // A dialog dims the game, shows its panel and band, and has text on both.
    void expectDialog(std::uint32_t band, std::size_t buttonCount) {
        StandInDialogVC* d = dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->buttons().size(), buttonCount);
        plat::Rectangle p = d->panelBounds();
        EXPECT_TRUE(near(at(20, 20), dimmed(GAME))) << std::hex << at(20, 20);
        EXPECT_TRUE(near(at(p.x + 8, p.y + 8), band)) << std::hex << at(p.x + 8, p.y + 8);
        EXPECT_TRUE(near(at(p.x + 8, p.y + 100), StandInStyle::PANEL));
        EXPECT_GT(colours(p.x + 30, p.y + 10, p.x + p.width - 30, p.y + 80), 8u) << "title";
        EXPECT_GT(colours(p.x + 30, p.y + 120, p.x + p.width - 30, p.y + 170), 8u) << "text";
        for (const auto& b : d->buttons()) {
            plat::Point c = b->localToGlobal({8, 8});
            EXPECT_TRUE(near(at(c.x, c.y), b->color())) << b->caption();
        }
        // Above the game: the popup's yellow is nowhere to be seen under the panel.
        EXPECT_FALSE(near(at(360, 640), 0xffcc00));
    }

    plat::testing::Harness h{plat::testing::Harness::Options{720, 1280, 720}};
    plat::testing::Harness::Frame shot;
    TempDir storage;
    EnvVar storageDir{"QUILLMERE_STORAGE_DIR", storage.path().string()};
};

TEST_F(StandInViewsTest, TheBannerIsAGreyStripAtItsPlace) {
    LocalBannerNetwork network;
    network.showSmartBanner(BannerVAlign::Bottom);
    png("banner-bottom");
    EXPECT_TRUE(near(at(700, 1240), AdBannerStripVC::COLOR));
    EXPECT_TRUE(near(at(360, 1100), GAME));
    EXPECT_GT(colours(100, 1190, 700, 1270), 8u) << "its caption";
    EXPECT_TRUE(network.setVisibility(false));
    frames(20);
    EXPECT_TRUE(near(at(700, 1240), GAME));
    network.showSmartBanner(BannerVAlign::Top);
    frames(20);
    EXPECT_TRUE(near(at(700, 40), AdBannerStripVC::COLOR));
    EXPECT_TRUE(near(at(700, 1240), GAME)) << "one banner at a time";
}

TEST_F(StandInViewsTest, TheInterstitialCoversTheGameUntilClosed) {
    LocalBannerNetwork network;
    int dismissed = 0;
    IBannerNetwork::Listener listener;
    listener.screenDismissed = [&] { ++dismissed; };
    network.setListener(listener);
    network.loadInterstitial("", "");
    h.advance(LocalBannerNetwork::LOAD_MS + 20);
    ASSERT_TRUE(network.isInterstitialReady());
    network.showInterstitial();
    png("interstitial");
    EXPECT_TRUE(near(at(20, 20), StandInStyle::AD_GREY));
    EXPECT_TRUE(near(at(20, 600), StandInStyle::AD_DARK));
    EXPECT_TRUE(near(at(100, 500), StandInStyle::AD_GREY));
    EXPECT_GT(colours(100, 480, 620, 640), 8u) << "the test-ad text";
    EXPECT_FALSE(near(at(360, 640), 0xffcc00));
    ASSERT_NE(network.interstitial(), nullptr);
    network.interstitial()->closeButton().trigger();
    EXPECT_EQ(dismissed, 0) << "reported later";
    frames(20);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(near(at(20, 600), GAME));
}

TEST_F(StandInViewsTest, TheRewardedVideoCountsDownAndReportsWhatWasWatched) {
    LocalVideoNetwork network;
    network.init({"key"});
    std::vector<std::string> heard;
    IVideoNetwork::Listener listener;
    listener.adStarted = [&] { heard.push_back("started"); };
    listener.adViewed = [&](double watched, double length) {
        heard.push_back("viewed " + std::to_string(static_cast<int>(watched)) + "/" +
                        std::to_string(static_cast<int>(length)));
    };
    listener.adFinished = [&] { heard.push_back("finished"); };
    network.setListener(listener);
    network.displayIncentivizedAd("tag", IVideoNetwork::Orientation::MatchVideo, true);
    EXPECT_FALSE(network.isAdAvailable()) << "one video at a time";
    h.advance(4000);
    ASSERT_NE(network.video(), nullptr);
    EXPECT_EQ(network.video()->countdownText(), "11");
    png("rewarded-video");
    EXPECT_GT(colours(60, 380, 660, 700), 3u) << "the countdown";
    // The progress bar: filled at its left, empty at its right.
    const double frameTop = (1280 - StandInSheetVC::BAND - (640 * 9.0 / 16)) / 2 + StandInSheetVC::BAND - 40;
    const double barY = frameTop + 640 * 9.0 / 16 + 28;
    EXPECT_TRUE(near(at(60, barY), 0xf5a623)) << std::hex << at(60, barY);
    EXPECT_TRUE(near(at(640, barY), StandInStyle::AD_DARK)) << std::hex << at(640, barY);
    // Closed after 13 of its 15 seconds: past 80 %, which pays.
    h.advance(9000);
    network.video()->closeButton().trigger();
    h.advance(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "viewed 13/15", "finished"}));
    EXPECT_TRUE(network.isAdAvailable());
}

TEST_F(StandInViewsTest, MoreGamesIsAPageOfOtherGames) {
    LocalChartboostNetwork network;
    std::vector<std::string> heard;
    IChartboostNetwork::Listener listener;
    listener.moreAppsCached = [&](const std::string&) { heard.push_back("cached"); };
    listener.moreAppsShown = [&](const std::string&) { heard.push_back("shown"); };
    listener.moreAppsDismissed = [&](const std::string&) { heard.push_back("dismissed"); };
    network.setListener(listener);
    network.cacheMoreApps();
    h.advance(LocalChartboostNetwork::CACHE_MS + 20);
    ASSERT_TRUE(network.hasCachedMoreApps());
    network.showMoreApps();
    png("more-games");
    ASSERT_NE(network.moreGames(), nullptr);
    EXPECT_EQ(network.moreGames()->gameNames().size(), 4u);
    EXPECT_TRUE(near(at(20, 20), MoreGamesOverlayVC::BAND_COLOR));
    EXPECT_TRUE(near(at(40, 160), 0xd9534f)) << std::hex << at(40, 160);
    EXPECT_TRUE(near(at(680, 160), 0x5bc0de)) << std::hex << at(680, 160);
    EXPECT_GT(colours(30, 20, 500, 100), 8u) << "the title";
    network.moreGames()->closeButton().trigger();
    h.advance(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"cached", "shown", "dismissed"}));
}

TEST_F(StandInViewsTest, TheSignInDialogAsksWithThreeAnswers) {
    LocalGameServices services;
    std::vector<std::string> results;
    services.setResultHandler(
        [&](const GameServiceResult& r) { results.push_back(r.type() + " " + std::to_string(r.errorId)); });
    services.signIn();
    png("sign-in");
    expectDialog(StandInStyle::PLAY_GAMES, 3);
    dialog()->button("Cancel")->trigger();
    services.signIn();
    dialog()->button("Fail")->trigger();
    services.signIn();
    dialog()->button("OK")->trigger();
    EXPECT_TRUE(results.empty()) << "answers come later";
    h.advance(20);
    EXPECT_EQ(results, (std::vector<std::string>{"signInFailed 0", "signInFailed 8", "signInSucceeded -1"}));
    EXPECT_TRUE(services.isSignedIn());
}

TEST_F(StandInViewsTest, TheLeaderboardShowsTheBestScoresAndMarksThePlayer) {
    LocalLeaderboardStore store;
    std::string error;
    ASSERT_TRUE(store.submit("QMHighScoreTotal01", {"friend-1", "Morgan", 5400, "t"}, error));
    ASSERT_TRUE(store.submit("QMHighScoreTotal01", {"friend-2", "Rin", 2100, "t"}, error));
    LocalGameServices services;
    services.signIn();
    dialog()->button("OK")->trigger();
    services.submitScore("QMHighScoreTotal01", 3800, "");
    services.submitScore("QMHighScoreTotal01", 1000, "");  // a lower score keeps the best
    services.showLeaderboard("QMHighScoreTotal01");
    png("leaderboard");
    ASSERT_NE(services.leaderboard(), nullptr);
    EXPECT_EQ(services.leaderboard()->shownRows(), 3u);
    // The page names the board as a player reads it, not by its identifier.
    EXPECT_EQ(services.leaderboard()->title(), "High Score");
    EXPECT_EQ(LocalLeaderboardStore::displayName("SomeOtherBoard"), "Leaderboard");
    const double top = LeaderboardOverlayVC::firstRowTop(), row = LeaderboardOverlayVC::ROW_HEIGHT;
    EXPECT_TRUE(near(at(40, 20), StandInStyle::PLAY_GAMES));
    // Best first: Morgan, then the player's 3800 (marked), then Rin.
    EXPECT_TRUE(near(at(36, top + row * 1.5), LeaderboardOverlayVC::OWN_ROW))
        << std::hex << at(36, top + row * 1.5);
    EXPECT_FALSE(near(at(36, top + row * 0.5), LeaderboardOverlayVC::OWN_ROW));
    EXPECT_GT(colours(120, top + 10, 600, top + row - 10), 6u) << "a name on the first row";
    auto rows = store.load("QMHighScoreTotal01");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].score, 3800);
}

TEST_F(StandInViewsTest, TheLeaderboardStoreTakesOnlyPlainIdentifiersAndKeepsABrokenFileAside) {
    LocalLeaderboardStore store;
    std::string error;
    for (const char* id : {"../escape", "a/b", "", "has space", "dot.dot"})
        EXPECT_FALSE(store.submit(id, {"p", "P", 1, "t"}, error)) << id;
    EXPECT_FALSE(std::filesystem::exists(storage.path().parent_path() / "escape.json"));
    std::ofstream(LocalLeaderboardStore::fileFor("Board1")) << "{broken";
    EXPECT_TRUE(store.load("Board1").empty());
    EXPECT_TRUE(std::filesystem::exists(LocalLeaderboardStore::fileFor("Board1").string() + ".bad"));
    EXPECT_TRUE(store.submit("Board1", {"p", "P", 7, "t"}, error));
    EXPECT_EQ(store.load("Board1").size(), 1u);
}

TEST_F(StandInViewsTest, TheSocialDialogsPostToTheOutbox) {
    LocalSocialExtension social;
    std::vector<std::string> events;
    social.setEventHandler([&](const ISocialExtension::Event& e) {
        events.push_back(std::to_string(static_cast<int>(e.kind)) +
                         (e.graphPath.empty() ? "" : " " + e.graphPath));
    });
    social.loginFacebook("email");
    png("facebook-login");
    expectDialog(StandInStyle::FACEBOOK, 2);
    dialog()->button("Log in")->trigger();
    h.advance(20);
    EXPECT_TRUE(social.isFacebookLoggedIn());
    social.requestMe();
    h.advance(20);

    social.showFeedDialog({"Tolvane! Quillmere!", "Check out this awesome game!", "Play Now!",
                           "Check out this awesome game, it's a real brain teaser! ",
                           CorvexConfig::FACEBOOK_CLICK_LINK_ANDROID, "http://img"});
    png("facebook-feed");
    expectDialog(StandInStyle::FACEBOOK, 2);
    dialog()->button("Share")->trigger();
    h.advance(20);

    std::vector<std::string> tweets;
    // The game's own tweet, with its long store link.
    social.showTweetSheet(CorvexConfig::TWITTER_POST_ANDROID, [&](ISocialExtension::TweetResult r) {
        tweets.push_back(r == ISocialExtension::TweetResult::Finished ? "finished" : "other");
    });
    png("tweet-sheet");
    expectDialog(StandInStyle::TWITTER, 2);
    dialog()->button("Tweet")->trigger();
    h.advance(20);
    EXPECT_EQ(tweets, std::vector<std::string>{"finished"});
    using K = ISocialExtension::EventKind;
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(int(K::LoggedIn)),
                                                std::to_string(int(K::RawGraphResponse)) + " me",
                                                std::to_string(int(K::DialogFinished))}));
    std::ifstream outbox(storage / LocalSocialExtension::OUTBOX);
    std::vector<std::string> lines;
    for (std::string line; std::getline(outbox, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"kind\":\"feed\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"title\":\"Tolvane! Quillmere!\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"kind\":\"tweet\""), std::string::npos);
}

TEST_F(StandInViewsTest, TheRatePromptOffersThreeChoicesAndKeepsItsCounts) {
    LocalRatePrompt prompt;
    prompt.create("com.example", RateModel::texts(), {2, 2, 0, 0});
    prompt.showPrompt(RateModel::texts());
    png("rate-prompt");
    expectDialog(StandInStyle::RATE, 3);
    EXPECT_EQ(dialog()->title(), "Rate Tolvane");
    EXPECT_NE(dialog()->button("Rate It Now"), nullptr);
    EXPECT_NE(dialog()->button("Not now"), nullptr);
    EXPECT_NE(dialog()->button("Don't ask again"), nullptr);
    dialog()->button("Rate It Now")->trigger();
    EXPECT_TRUE(prompt.isCurrentVersionRated());
}

}  // namespace
