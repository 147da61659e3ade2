// The analytics fan-out: every event to both services in the form each takes, nothing before the
// start, and no service's failure reaching the game. Then the two local sinks.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "corvex/analytics/AnalyticsList.h"
#include "corvex/analytics/extension/LocalGameAnalyticsClient.h"
#include "corvex/analytics/extension/LocalWebAnalyticsTracker.h"
#include "platform/core/Log.h"
#include "support/CorvexFixture.h"

using namespace qm;
using namespace qmtest;

namespace {

// Builds an event with a fixed value of 1. The label stays absent unless given, which is not the
// same as an empty one: the web tracker's text shows the two differently.
AnalyticLogDataVO event(const std::string& category, const std::string& action,
                        std::optional<std::string> label = std::nullopt) {
    AnalyticLogDataVO d;
    d.category = category;
    d.action = action;
    d.label = std::move(label);
    d.value = 1;
    d.param = {{"action", action}};
    return d;
}

// Reads a file that holds one JSON object per line. A missing file gives an empty list; a
// malformed line makes parse() throw, which fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Fails in two ways: with a std::exception that carries a message, and with a plain int that a
// handler for std::exception would not catch.
class ThrowingModel : public IAnalyticsModel {
  public:
    void logEvent(const AnalyticLogDataVO&) override { throw std::runtime_error("client crashed"); }
    void logScreen(const std::string&) override { throw 42; }
    void logError(const std::string&) override {}
    void start() override {}
};

// Leaves start() to the tests, because one needs the time before it and another changes the
// extensions first.
struct AnalyticsFanOutTest : CorvexFixture {
    AnalyticsManager& analytics() { return api().analyticsManager(); }
};

TEST_F(AnalyticsFanOutTest, EachServiceGetsTheEventInItsOwnForm) {
    start();
    fakes.calls.clear();
    struct Case {
        AnalyticLogDataVO data;
        Calls calls;
    };
    // The game service's text reads action/value/area and drops the category; the web tracker's
    // reads category/action/label/value. A dash stands for an absent field. So Star_Won with
    // action 1-5 and label 2 becomes 1-5/1/2 and Star_Won/1-5/2/1.
    for (const Case& c : {
             Case{event("Screen", "EndScreen"),
                  {"gameAnalytics design EndScreen/1/-", "googleAnalytics event Screen/EndScreen/-/1"}},
             Case{event("Popup", "PauseGame"),
                  {"gameAnalytics design PauseGame/1/-", "googleAnalytics event Popup/PauseGame/-/1"}},
             // World 0, level 4, two stars.
             Case{event("Star_Won", "1-5", "2"),
                  {"gameAnalytics design 1-5/1/2", "googleAnalytics event Star_Won/1-5/2/1"}},
             Case{event("Level_Finish", "1-5", "Success"),
                  {"gameAnalytics design 1-5/1/Success", "googleAnalytics event Level_Finish/1-5/Success/1"}},
             Case{event("Unlock_Level", "Level_ID : 5 World_ID : 1"),
                  {"gameAnalytics design Level_ID : 5 World_ID : 1/1/-",
                   "googleAnalytics event Unlock_Level/Level_ID : 5 World_ID : 1/-/1"}},
             Case{event("Unlock_World", "World_ID : 2"),
                  {"gameAnalytics design World_ID : 2/1/-",
                   "googleAnalytics event Unlock_World/World_ID : 2/-/1"}},
             Case{event("Watch_Video", "Click"),
                  {"gameAnalytics design Click/1/-", "googleAnalytics event Watch_Video/Click/-/1"}},
             // An empty label gives no area.
             Case{event("More_Games", "Click", ""),
                  {"gameAnalytics design Click/1/-", "googleAnalytics event More_Games/Click//1"}},
         }) {
        SCOPED_TRACE(c.data.category + " " + c.data.action);
        // Cleared for each case, so the comparison covers exactly one event and also fixes the
        // order of the two services.
        fakes.calls.clear();
        analytics().logEvent(c.data);
        EXPECT_EQ(fakes.calls, c.calls);
    }
    // Screen views reach the web tracker only.
    fakes.calls.clear();
    plat::Log::Capture log;
    analytics().logScreen("MainMenu");
    EXPECT_EQ(fakes.calls, (Calls{"googleAnalytics screen MainMenu"}));
    EXPECT_TRUE(log.contains("SCREEN NAME : MainMenu"));
    analytics().logError("boom");
    EXPECT_EQ(fakes.calls.back(), "gameAnalytics error error boom");
}

TEST_F(AnalyticsFanOutTest, NothingBeforeTheStartAndNothingLater) {
    analytics().logEvent(event("Screen", "MainMenu"));
    analytics().logScreen("MainMenu");
    // If the early calls had been queued, start() would send them now; the search below looks for
    // the screen's name in each recorded call.
    start();
    EXPECT_EQ(std::count_if(fakes.calls.begin(), fakes.calls.end(),
                            [](const std::string& c) { return c.find("MainMenu") != std::string::npos; }),
              0);
}

TEST_F(AnalyticsFanOutTest, AServiceThatFailsNeverReachesTheCaller) {
    start();
    // The model joins after the start and still gets the next event, so its failure happens in the
    // same round that serves the other two.
    analytics().registerModel("broken", std::make_shared<ThrowingModel>());
    fakes.calls.clear();
    plat::Log::Capture log;
    EXPECT_NO_THROW(analytics().logEvent(event("Screen", "PlayScreen")));
    EXPECT_NO_THROW(analytics().logScreen("GameScreen"));
    EXPECT_TRUE(log.contains("Analytics broken failed in logEvent: client crashed"));
    EXPECT_TRUE(log.contains("Analytics broken failed in logScreen"));
    // The others still got theirs.
    EXPECT_EQ(fakes.calls,
              (Calls{"gameAnalytics design PlayScreen/1/-", "googleAnalytics event Screen/PlayScreen/-/1",
                     "googleAnalytics screen GameScreen"}));
}

TEST_F(AnalyticsFanOutTest, ASecondModelUnderANameReplacesTheFirst) {
    start();
    struct Recorder : IAnalyticsModel {
        int events = 0;
        void logEvent(const AnalyticLogDataVO&) override { ++events; }
        void logScreen(const std::string&) override {}
        void logError(const std::string&) override {}
        void start() override {}
    };
    // The test keeps its own share, typed as Recorder, so it can read the count after handing the
    // model over.
    auto second = std::make_shared<Recorder>();
    analytics().registerModel(AnalyticsList::GAME_ANALYTICS, second);
    fakes.calls.clear();
    analytics().logEvent(event("Screen", "LevelSelect"));
    EXPECT_EQ(second->events, 1);
    // A name holds one model: the replaced service gets no further events, while the web tracker
    // carries on.
    EXPECT_EQ(fakes.calls, (Calls{"googleAnalytics event Screen/LevelSelect/-/1"}));
}

TEST_F(AnalyticsFanOutTest, TheLocalSinksWriteOneLinePerEventAndNoKeys) {
    CorvexExtensions::current() = CorvexExtensions::localStandIns();
    // The temporary stream closes at the end of this statement, so the file is complete when
    // start() reads the settings. The planted keys give the last loop something to look for.
    std::ofstream(storage / "corvexSettings.json")
        << R"({"GAME_ANALYTICS_SECRET_KEY_ANDROID": "s3cr3t-0123456789abcdef0123456789abcdef",
               "GAME_ANALYTICS_GAME_KEY_ANDROID": "g4m3-0123456789abcdef0123456789ab"})";
    start();
    analytics().logEvent(event("Star_Won", "1-5", "2"));
    analytics().logEvent(event("Screen", "EndScreen"));
    analytics().logScreen("MainMenu");

    auto design = readLines(storage / LocalGameAnalyticsClient::FILE_NAME);
    // Two events give two lines here but three in the web file, because the screen view goes to
    // the web tracker alone.
    ASSERT_EQ(design.size(), 2u);
    EXPECT_EQ(design[0]["category"], "design");
    EXPECT_EQ(design[0]["eventId"], "1-5");
    EXPECT_EQ(design[0]["area"], "2");
    EXPECT_EQ(design[0]["value"], 1);
    EXPECT_EQ(design[0]["build"], "2.0.6");
    EXPECT_EQ(design[1]["eventId"], "EndScreen");
    // contains() asks without changing anything; operator[] on this non-const object would add the
    // missing key.
    EXPECT_FALSE(design[1].contains("area"));

    auto web = readLines(storage / LocalWebAnalyticsTracker::FILE_NAME);
    ASSERT_EQ(web.size(), 3u);
    EXPECT_EQ(
        web[0],
        (nlohmann::json{
            {"hit", "event"}, {"category", "Star_Won"}, {"action", "1-5"}, {"label", "2"}, {"value", 1}}));
    EXPECT_EQ(web[2], (nlohmann::json{{"hit", "screenview"}, {"screen", "MainMenu"}}));

    // Searches the raw text for the opening part of each planted key, so a shortened key would be
    // found too. A file that cannot be opened would read as empty, but the line counts above have
    // shown that both exist.
    for (const auto& file : {LocalGameAnalyticsClient::FILE_NAME, LocalWebAnalyticsTracker::FILE_NAME}) {
        std::ifstream in(storage / file);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all.find("s3cr3t"), std::string::npos) << file;
        EXPECT_EQ(all.find("g4m3"), std::string::npos) << file;
    }
}

TEST_F(AnalyticsFanOutTest, TheGameAnalyticsStandInRefusesToStartWithoutABuild) {
    LocalGameAnalyticsClient client;
    EXPECT_THROW(client.start(IGameAnalyticsClient::Setup{"", "", "", true}), std::runtime_error);
    // The client stays unstarted after the throw, so this event must be dropped without even
    // creating the file.
    client.addDesignEvent("x", 1, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(storage / LocalGameAnalyticsClient::FILE_NAME));
}

}  // namespace
