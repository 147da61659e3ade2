/*
 * Drives the API manager through its start against fakes that record the calls they get in one
 * ordered list. init() starts nothing itself; once the virtual clock moves, the services start,
 * isInitialized is set, the event goes out, and only then is the remote copy considered. The
 * test's own event handler writes into the same list and into the log, so the announcement can be
 * placed among both. Manager and configuration are static state, so flags and settings files must
 * be in place before start(), and a test that starts several times resets the manager before each
 * round.
 */
#include "corvex/core/APIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "corvex/core/CorvexConfig.h"
#include "corvex/core/events/ApiManagerEvent.h"
#include "platform/core/Log.h"
#include "support/CorvexFixture.h"

using namespace qm;
using namespace qmtest;

namespace {

struct APIManagerTest : CorvexFixture {
    // Listens before the start so that the announcement cannot be missed, and leaves the start to
    // each test, which may first change the fakes or the configuration.
    void SetUp() override {
        CorvexFixture::SetUp();
        listen();
    }
    // Notes an announcement as a count, as a call and as a log line. Tests that call
    // resetForTests() call this again before their next start.
    void listen() {
        APIManager::dispatcher.addEventListener(ApiManagerEvent::API_MANAGER_INITIALIZED,
                                                plat::ListenerKey::named(this, "n"), [this](plat::Event&) {
                                                    ++notices;
                                                    // Sampled inside the handler: reading the flag after
                                                    // the start would not tell whether it was already
                                                    // set when the game heard the event.
                                                    initializedWhenHeard = APIManager::isInitialized;
                                                    fakes.calls.push_back("heard apiManagerInitialised");
                                                    plat::Log::line("heard apiManagerInitialised");
                                                });
    }
    // Every manager call the game makes.
    void callEverything() {
        // The two ad locations belong to different networks, getMoreCoin to the rewarded video and
        // levelCompleted to AdMob, so both are tried.
        auto& a = api();
        a.adManager().showAd("getMoreCoin");
        a.adManager().showAd("levelCompleted");
        a.adManager().toggleVisibility(true);
        a.moreGameManager().ShowMoreApp("chartboost");
        AnalyticLogDataVO data;
        data.category = "Screen";
        data.action = "MainMenu";
        data.value = 1;
        a.analyticsManager().logEvent(data);
        a.analyticsManager().logScreen("MainMenu");
        a.gameServiceManager().signIn();
        a.gameServiceManager().submitScore("board", 10);
        a.gameServiceManager().showAllLeaderboards("board");
        a.social().autoLoginAndWallPost(WallPostDataVO{});
        a.social().postTweet("hello");
        a.rateModel().showRatingDialog();
    }
    // Gives the size of the list when the call is absent. Tests therefore write "less than size"
    // for a call that was made and "equal to size" for one that was not.
    std::size_t indexOf(const std::string& call) const {
        auto it = std::find(fakes.calls.begin(), fakes.calls.end(), call);
        return static_cast<std::size_t>(it - fakes.calls.begin());
    }

    int notices = 0;
    bool initializedWhenHeard = false;
};

TEST_F(APIManagerTest, StartsEveryServiceInOrderThenAnnouncesThenAsksForTheRemoteCopy) {
    plat::Log::Capture log;
    api().init();
    EXPECT_TRUE(fakes.calls.empty()) << "nothing starts inside init()";
    EXPECT_FALSE(APIManager::isInitialized);
    advance(1);
    // Comparing the whole list fixes the order and also rules out an extra or doubled call.
    EXPECT_EQ(fakes.calls,
              (Calls{"social init", "admob init", "vungle init", "vungle sound off", "chartboost init",
                     "gameAnalytics start 2.0.6", "googleAnalytics tracker ", "gameServices subscribe",
                     "rate create com.tolvanegames.quillmere.hd Rate Tolvane/Please take the time to rate our game/Rate It Now/"
                     "Not now/Don't ask again 2,2,0,0",
                     "rate auto off", "rate launch", "winback init", "winback segment default",
                     "heard apiManagerInitialised"}));
    EXPECT_TRUE(initializedWhenHeard);
    EXPECT_EQ(notices, 1);
    // The shipped file's five locations, every count at 0.
    ASSERT_EQ(CorvexConfig::AdLocationMap.size(), 5u);
    // The remote copy is asked for after the game's handlers ran (no address is set here).
    const auto& lines = log.lines();
    auto heard = std::find(lines.begin(), lines.end(), "heard apiManagerInitialised");
    auto remote = std::find(lines.begin(), lines.end(), "is adData loaded from url : false");
    ASSERT_NE(heard, lines.end());
    // This has to stop the test: with the line missing, remote would be end(), and the order check
    // below would hold for no good reason.
    ASSERT_NE(remote, lines.end());
    EXPECT_LT(heard, remote);
    EXPECT_TRUE(log.contains("Corvex json successfully parsed!"));
    EXPECT_TRUE(log.contains("[console] Corvex started on android"));
}

TEST_F(APIManagerTest, AServiceThatFailsToStartIsLoggedAndTheOthersStillStart) {
    // This client stands in the middle of the starting order, so the web tracker and rating calls
    // checked below show that the start went on after the failure.
    fakes.gameAnalyticsRefuses = "empty game key";
    fakes.winBackMissing = true;
    plat::Log::Capture log;
    start();
    EXPECT_TRUE(
        log.contains("Corvex: gameAnalytics did not start (empty game key); the other services go on"));
    EXPECT_TRUE(log.contains("Corvex: win-back did not start (no win-back extension on this device)"));
    EXPECT_LT(indexOf("chartboost init"), fakes.calls.size());
    EXPECT_LT(indexOf("googleAnalytics tracker "), fakes.calls.size());
    EXPECT_LT(indexOf("rate launch"), fakes.calls.size());
    // A failed service does not hold back the announcement, so the game cannot take it as proof
    // that each service runs.
    EXPECT_TRUE(APIManager::isInitialized);
    EXPECT_EQ(notices, 1);
    // The refused client gets nothing; the other analytics service still does.
    fakes.calls.clear();
    AnalyticLogDataVO data;
    data.category = "More_Games";
    data.action = "Click";
    data.value = 1;
    api().analyticsManager().logEvent(data);
    EXPECT_EQ(fakes.calls, (Calls{"googleAnalytics event More_Games/Click/-/1"}));
}

TEST_F(APIManagerTest, UnsupportedExtensionsGiveModelsThatDoNothing) {
    fakes.unsupported = {"admob", "vungle", "social", "gameServices", "googleAnalytics", "rate"};
    plat::Log::Capture log;
    start();
    EXPECT_TRUE(APIManager::isInitialized);
    EXPECT_TRUE(log.contains("AdMob is not supported on this platform."));
    EXPECT_TRUE(log.contains("Vungle is not supported on this platform (not android or ios!)"));
    // Drops the calls made by the start, so the loop below judges only what callEverything()
    // causes.
    fakes.calls.clear();
    callEverything();
    EXPECT_FALSE(api().gameServiceManager().checkSignedIn());
    // Only the two working services hear anything: the interstitial network, the game analytics.
    for (const auto& call : fakes.calls)
        EXPECT_TRUE(call.rfind("chartboost", 0) == 0 || call.rfind("gameAnalytics", 0) == 0) << call;
}

TEST_F(APIManagerTest, ASwitchedOffServiceIsNeverStarted) {
    // The flags must change before start(); a service that is off then gets no model at all, which
    // is why model() returns null below.
    CorvexConfig::VUNGLE_ENABLED = false;
    CorvexConfig::FACEBOOK_ENABLED = false;
    start();
    EXPECT_EQ(indexOf("vungle init"), fakes.calls.size());
    EXPECT_EQ(indexOf("social init"), fakes.calls.size());
    EXPECT_EQ(api().adManager().model("vungle"), nullptr);
    EXPECT_LT(indexOf("admob init"), fakes.calls.size());
}

TEST_F(APIManagerTest, CallsBeforeTheStartAreDroppedAndNotRepeated) {
    plat::Log::Capture log;
    callEverything();
    // The dropped calls do not leave even a log line.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(api().gameServiceManager().checkSignedIn());
    start();
    // Runs well past the start, so a call that had been kept for later would have come out by now.
    // The start makes calls of its own, so the loop looks for particular names instead of an empty
    // list.
    advance(5000);
    for (const auto& call : fakes.calls) {
        EXPECT_EQ(call.find("signIn"), std::string::npos) << call;
        EXPECT_EQ(call.find("rewarded"), std::string::npos) << call;
        EXPECT_EQ(call.find("showMoreApps"), std::string::npos) << call;
    }
    // The rewarded video's first request after the start is the location's first.
    EXPECT_EQ(CorvexConfig::AdLocationMap.at("getMoreCoin").requestCounter, 0);
}

TEST_F(APIManagerTest, AMissingOrBrokenConfigurationStartsNothingForTheRun) {
    // The cast gives the list one element type, since a bare nullptr would not match the strings.
    // The cases are no file, text that does not parse, and valid JSON that holds no object.
    for (const char* content : {static_cast<const char*>(nullptr), "{not json", "null"}) {
        SCOPED_TRACE(content ? content : "(no file)");
        // init() runs only once per manager, so without the reset the second and third rounds
        // would be ignored instead of tested.
        APIManager::resetForTests();
        fakes.calls.clear();
        fakes.install();
        listen();
        // Removed in each round, so the first really has no file and the others see only their
        // own.
        std::filesystem::remove(app / "corvexConfig.json");
        if (content) writeConfig(content);
        plat::Log::Capture log;
        notices = 0;
        start();
        EXPECT_FALSE(APIManager::isInitialized);
        EXPECT_TRUE(log.contains("not success"));
        EXPECT_TRUE(log.contains("is adData loaded from url : false"));
        EXPECT_TRUE(fakes.calls.empty());
        // After a failed start the calls are dropped just as before a start, and the second that
        // follows brings none of them back.
        callEverything();
        advance(1000);
        EXPECT_TRUE(fakes.calls.empty());
        EXPECT_EQ(notices, 0);
    }
}

TEST_F(APIManagerTest, InitRunsOnceAndAnnouncesOnce) {
    start();
    plat::Log::Capture log;
    // The repeated call is logged and otherwise ignored; the clock then moves on to give a second
    // start the chance to show.
    api().init();
    advance(1000);
    EXPECT_TRUE(log.contains("APIManager.init() called again; ignored"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(std::count(fakes.calls.begin(), fakes.calls.end(), "admob init"), 1);
}

TEST_F(APIManagerTest, TheGameServiceIsRegisteredUnderTheConfiguredPlatform) {
    // Set before the start, which registers the service under this value. The calls below name no
    // platform, so they work only if the lookup uses the same one.
    CorvexConfig::platform = PlatformList::IOS;
    start();
    fakes.gameServices->signedIn = true;
    EXPECT_TRUE(api().gameServiceManager().checkSignedIn());
    api().gameServiceManager().showAllLeaderboards(CorvexConfig::HIGH_SCORE_LEADER_BOARD);
    EXPECT_EQ(fakes.calls.back(), "gameServices showLeaderboard QMHighScoreTotal01");
}

TEST_F(APIManagerTest, KeysComeFromTheSettingsFileAndAreNeverLogged) {
    const std::string secret = "0123456789abcdef0123456789abcdef01234567";
    const std::string gameKey = "fedcba9876543210fedcba9876543210";
    std::ofstream(storage / "corvexSettings.json")
        << R"({"GAME_ANALYTICS_SECRET_KEY_ANDROID": ")" << secret
        << R"(", "GAME_ANALYTICS_GAME_KEY_ANDROID": ")" << gameKey
        << R"(", "FACEBOOK_CLICK_LINK_ANDROID": "https://store.example/q", "NOT_A_SETTING": "x",
           "HIGH_SCORE_LEADER_BOARD": 5})";
    plat::Log::Capture log;
    start();
    // The pointer is used on the next lines, so a client that was never set up must stop the test
    // here.
    ASSERT_NE(fakes.gameAnalytics, nullptr);
    EXPECT_EQ(fakes.gameAnalytics->setup.secretKey, secret);
    EXPECT_EQ(fakes.gameAnalytics->setup.gameKey, gameKey);
    // The link from the settings file ends up inside the tweet text, so that text is completed
    // after the settings are read.
    EXPECT_EQ(CorvexConfig::TWITTER_POST_ANDROID,
              "Check out this awesome game, it's a real brain teaser! Tolvane! https://store.example/q");
    // A value of the wrong type is logged and skipped: the shipped board name stays, and the good
    // entries in the same file still count.
    EXPECT_EQ(CorvexConfig::HIGH_SCORE_LEADER_BOARD, "QMHighScoreTotal01");
    EXPECT_TRUE(log.contains("unknown setting NOT_A_SETTING"));
    EXPECT_TRUE(log.contains("HIGH_SCORE_LEADER_BOARD is not a text"));
    // The capture began before start(), so this covers the lines written while the keys were read
    // and handed over.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(gameKey), std::string::npos) << line;
    }
}

TEST_F(APIManagerTest, WithoutASettingsFileTheKeysStayEmpty) {
    start();
    ASSERT_NE(fakes.gameAnalytics, nullptr);
    EXPECT_TRUE(fakes.gameAnalytics->setup.secretKey.empty());
    EXPECT_TRUE(fakes.gameAnalytics->setup.gameKey.empty());
    // The build is filled in although there is no settings file, so it comes from elsewhere.
    EXPECT_EQ(fakes.gameAnalytics->setup.build, "2.0.6");
    EXPECT_TRUE(CorvexConfig::JSON_INTERNET_URL.empty());
}

// The remote copy's address is an https address: a path (or another scheme) names a file on
// the disk, which is refused as other schemes are, and the shipped map stays.
TEST_F(APIManagerTest, TheRemoteCopyIsFetchedFromAnHttpsAddressOnly) {
    // A well-formed configuration on the disk: if one of the paths below were opened, its single
    // location would replace the five shipped ones and the last two checks would fail.
    std::ofstream(app / "elsewhere.json")
        << R"({"games": [{"gameId": "quillmere", "adLocations": [{"location": "only", "publisher": "admob"}]}]})";
    const std::string parent = "../" + app.path().filename().string() + "/elsewhere.json";
    // The same file as a bare name, through the parent folder, as a full path and as a file
    // address, then a plain http address.
    for (const std::string& url : {std::string("elsewhere.json"), parent, (app / "elsewhere.json").string(),
                                   "file://" + (app / "elsewhere.json").string(),
                                   std::string("http://127.0.0.1:9/corvexConfig.json")}) {
        SCOPED_TRACE(url);
        APIManager::resetForTests();
        fakes.install();
        listen();
        // Truncates, so each round holds only its own address; dump() takes care of characters in
        // the path that JSON has to escape.
        std::ofstream(storage / "corvexSettings.json", std::ios::trunc)
            << nlohmann::json{{"JSON_INTERNET_URL", url}}.dump();
        plat::Log::Capture log;
        start();
        advance(100);
        EXPECT_TRUE(log.contains("ConfigDataParser Cannot load : only https addresses are fetched"));
        EXPECT_TRUE(log.contains("is adData loaded from url : false"));
        EXPECT_EQ(CorvexConfig::AdLocationMap.size(), 5u);
        EXPECT_EQ(CorvexConfig::AdLocationMap.count("only"), 0u);
    }
}

}  // namespace
