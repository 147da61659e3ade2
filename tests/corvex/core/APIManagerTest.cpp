#include "corvex/core/APIManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "corvex/ad/AdManager.h"
#include "corvex/ad/MoreGameManager.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/gameservices/GameServicesManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

using namespace qm;

namespace {

struct CountingMoreGames : IMoreGames {
    void ShowMoreApp() override { ++shown; }
    void CachMoreApp() override { ++cached; }
    void start() override { ++started; }
    int shown = 0, cached = 0, started = 0;
};

struct APIManagerTest : ::testing::Test {
    void SetUp() override {
        plat::Clock::main().reset();
        APIManager::resetForTests();
        dir = std::filesystem::temp_directory_path() / ("qm_api_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        setenv("QUILLMERE_APP_DIR", dir.c_str(), 1);
        listen();
    }
    void listen() {
        APIManager::dispatcher.addEventListener("apiManagerInitialised", plat::ListenerKey::named(this, "n"),
                                                [this](plat::Event&) {
                                                    ++notices;
                                                    initializedWhenHeard = APIManager::isInitialized;
                                                });
    }
    void TearDown() override {
        APIManager::resetForTests();
        unsetenv("QUILLMERE_APP_DIR");
        std::filesystem::remove_all(dir);
    }
    void writeConfig(const std::string& text) { std::ofstream(dir / "corvexConfig.json") << text; }
    // Every manager call the game makes.
    void callEverything() {
        auto& api = APIManager::instance();
        api.adManager().showAd("gameStart");
        api.adManager().toggleVisibility(true);
        AnalyticLogDataVO data;
        data.category = "Screen";
        data.action = "MainMenu";
        api.analyticsManager().logEvent(data);
        api.gameServiceManager().signIn();
        api.gameServiceManager().submitScore("board", 10);
        api.gameServiceManager().showAllLeaderboards("board");
    }

    std::filesystem::path dir;
    int notices = 0;
    bool initializedWhenHeard = false;
};

TEST_F(APIManagerTest, SilentBeforeTheStartAndLoggedNoOpsAfterIt) {
    plat::Log::Capture log;
    callEverything();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(APIManager::instance().gameServiceManager().checkSignedIn());

    writeConfig(R"({"games": []})");
    APIManager::instance().init();
    plat::Clock::main().advance(1);
    log.clear();
    callEverything();
    // The ad and game-service calls are logged no-ops; analytics goes to the services
    // registered with it (none here).
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.contains("AdManager.showAd(gameStart)"));
    EXPECT_FALSE(APIManager::instance().gameServiceManager().checkSignedIn());
}

TEST_F(APIManagerTest, InitReadsTheConfigurationOnALaterTurnAndAnnouncesOnce) {
    writeConfig(R"({"games": []})");
    APIManager::instance().init();
    EXPECT_FALSE(APIManager::isInitialized);
    EXPECT_EQ(notices, 0);
    plat::Clock::main().advance(1);
    EXPECT_TRUE(APIManager::isInitialized);
    EXPECT_EQ(notices, 1);
    // Listeners already find the library started.
    EXPECT_TRUE(initializedWhenHeard);
    APIManager::instance().init();
    plat::Clock::main().advance(1);
    EXPECT_EQ(notices, 1);
}

TEST_F(APIManagerTest, AMissingOrBrokenConfigurationStartsNothing) {
    for (const char* content : {static_cast<const char*>(nullptr), "{not json", "[1, 2]"}) {
        SCOPED_TRACE(content ? content : "(no file)");
        APIManager::resetForTests();
        listen();
        std::filesystem::remove(dir / "corvexConfig.json");
        if (content) writeConfig(content);
        plat::Log::Capture log;
        APIManager::instance().init();
        plat::Clock::main().advance(1);
        EXPECT_FALSE(APIManager::isInitialized);
        EXPECT_TRUE(log.contains("not success"));
        EXPECT_TRUE(log.contains("remote configuration"));
        log.clear();
        callEverything();
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(notices, 0);
}

TEST_F(APIManagerTest, MoreGamesPagesAndTheRatePromptWaitForTheStart) {
    auto& api = APIManager::instance();
    auto pages = std::make_shared<CountingMoreGames>();
    api.moreGameManager().registerModel("chartboost", pages);
    EXPECT_EQ(pages->started, 1);  // registering starts the model, even before the library's start

    plat::Log::Capture log;
    api.moreGameManager().ShowMoreApp("chartboost");
    api.rateModel().showRatingDialog();
    EXPECT_EQ(pages->shown, 0);
    EXPECT_FALSE(api.rateModel().hasPrompt());
    EXPECT_TRUE(log.lines().empty());

    writeConfig(R"({"games": []})");
    api.init();
    plat::Clock::main().advance(1);
    ASSERT_TRUE(APIManager::isInitialized);
    EXPECT_TRUE(api.rateModel().hasPrompt());
    api.moreGameManager().ShowMoreApp("chartboost");
    api.moreGameManager().ShowMoreApp("nobody");  // no model under that name
    api.moreGameManager().CachMoreApp("chartboost");
    EXPECT_EQ(pages->shown, 1);
    EXPECT_EQ(pages->cached, 1);
}

}  // namespace
