#include "corvex/core/config/ConfigDataParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/io/TempDir.h"

using namespace qm;

namespace {

struct ConfigDataParserTest : ::testing::Test {
    void SetUp() override {
        plat::Clock::main().reset();
        APIManager::resetForTests();
    }
    void TearDown() override {
        APIManager::resetForTests();
        plat::Clock::main().reset();
    }
    // Loads a file holding `text` (none when unset) and reports the callback's answers.
    std::vector<bool> load(const std::optional<std::string>& text) {
        std::filesystem::remove(app / "corvexConfig.json");
        if (text) std::ofstream(app / "corvexConfig.json") << *text;
        std::vector<bool> answers;
        ConfigDataParser parser;
        parser.loadJSON("corvexConfig.json", [&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty()) << "answered inside loadJSON";
        plat::Clock::main().advance(1);
        return answers;
    }
    // A map the tests can recognise as the one that was there before.
    static void seedMap() {
        LocationDataVO old;
        old.location = "old";
        old.requestCounter = 41;
        CorvexConfig::AdLocationMap = {{"old", old}};
    }
    static std::string game(const std::string& id, const std::string& rows) {
        return R"({"gameId": ")" + id + R"(", "adLocations": [)" + rows + "]}";
    }
    static std::string row(const std::string& location, const std::string& frequency = R"("1")",
                           const std::string& counter = R"("0")") {
        return R"({"location": ")" + location +
               R"(", "publisher": "admob", "adType": "interstitial", "position": "top", "frequency": )" +
               frequency + R"(, "requestCounter": )" + counter + R"(, "timeout": "100"})";
    }

    TempDir app;
    EnvVar appDir{"QUILLMERE_APP_DIR", app.path().string()};
};

TEST_F(ConfigDataParserTest, TheShippedFileGivesFiveLocations) {
    std::ifstream in(std::filesystem::path(QM_SOURCE_DIR) / "content/corvexConfig.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(load(text), std::vector<bool>{true});
    auto& map = CorvexConfig::AdLocationMap;
    ASSERT_EQ(map.size(), 5u);
    struct Expected {
        const char *location, *publisher, *type, *position;
        int frequency;
    };
    for (const Expected& e : {Expected{"gameStart", "admob", "banner", "bottom", 1},
                              Expected{"levelStart", "none", "banner", "top", 2},
                              Expected{"levelCompleted", "admob", "interstitial", "top", 2},
                              Expected{"skipGame", "chartboost", "interstitial", "top", 1},
                              Expected{"getMoreCoin", "vungle", "video", "top", 1}}) {
        SCOPED_TRACE(e.location);
        ASSERT_EQ(map.count(e.location), 1u);
        const LocationDataVO& r = map.at(e.location);
        EXPECT_EQ(r.location, e.location);
        EXPECT_EQ(r.publisher, e.publisher);
        EXPECT_EQ(r.adType, e.type);
        EXPECT_EQ(r.position, e.position);
        EXPECT_EQ(r.frequency, e.frequency);
        EXPECT_EQ(r.requestCounter, 0);
        EXPECT_EQ(r.timeout, 100);
    }
}

TEST_F(ConfigDataParserTest, DocumentsAndWhatTheyLeaveInTheMap) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool answer;
        const char* logged;            // a line the load writes
        std::vector<std::string> map;  // the locations after it ("old" is the one before)
    };
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, false, "ConfigDataParser Cannot load : ", {"old"}},
        {"not JSON", "{\"games\": [", false, "ConfigDataParserCompleteHandlerError:1-1", {"old"}},
        {"the word null", "null", false, "ConfigDataParserCompleteHandlerError:2", {"old"}},
        {"a list at the top", "[1, 2]", false, "ConfigDataParserCompleteHandlerError:2", {"old"}},
        {"an entry that is null",
         "{\"games\": [null]}",
         false,
         "ConfigDataParserCompleteHandlerError:2",
         {"old"}},
        {"games not a list", "{\"games\": {}}", false, "ConfigDataParserCompleteHandlerError:2", {"old"}},
        {"no games", "{}", true, "", {"old"}},
        {"games null", "{\"games\": null}", true, "", {"old"}},
        {"another game only", "{\"games\": [" + game("tilefall", row("a")) + "]}", true, "", {"old"}},
        {"the id differs in case", "{\"games\": [" + game("Quillmere", row("a")) + "]}", true, "", {"old"}},
        {"an empty entry empties the map", "{\"games\": [" + game("quillmere", "") + "]}", true, "", {}},
        {"adLocations missing", R"({"games": [{"gameId": "quillmere"}]})", true, "", {}},
        {"two entries: the last wins whole",
         "{\"games\": [" + game("quillmere", row("a") + "," + row("b")) + "," + game("quillmere", row("c")) +
             "]}",
         true,
         "",
         {"c"}},
        // A row that fails half-way through a document leaves the good map in place.
        {"a bad row after good ones",
         "{\"games\": [" + game("quillmere", row("a") + ", null") + "]}",
         false,
         "an ad location row is not an object",
         {"old"}},
        {"a bad entry after a good one",
         "{\"games\": [" + game("quillmere", row("a")) + ", 7]}",
         false,
         "a game entry is not an object",
         {"old"}},
        {"a row without a location is skipped",
         "{\"games\": [" + game("quillmere", R"({"publisher": "admob"}, )" + row("a")) + "]}",
         true,
         "a row without a location cannot be asked for",
         {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedMap();
        plat::Log::Capture log;
        EXPECT_EQ(load(c.text), std::vector<bool>{c.answer});
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        std::vector<std::string> keys;
        for (auto& [k, v] : CorvexConfig::AdLocationMap) keys.push_back(k);
        EXPECT_EQ(keys, c.map);
        if (c.map == std::vector<std::string>{"old"}) {
            EXPECT_EQ(CorvexConfig::AdLocationMap.at("old").requestCounter, 41);
        }
    }
}

TEST_F(ConfigDataParserTest, ALaterRowOfTheSameLocationReplacesTheEarlier) {
    const std::string text =
        "{\"games\": [" +
        game("quillmere", row("levelCompleted", R"("2")") + "," + row("levelCompleted", R"("3")")) + "]}";
    EXPECT_EQ(load(text), std::vector<bool>{true});
    ASSERT_EQ(CorvexConfig::AdLocationMap.size(), 1u);
    EXPECT_EQ(CorvexConfig::AdLocationMap.at("levelCompleted").frequency, 3);
}

TEST_F(ConfigDataParserTest, DuplicateKeysInARowKeepTheLastValue) {
    const std::string text =
        R"({"games": [{"gameId": "quillmere", "adLocations": [{"location": "x", "frequency": "1", "frequency": "4"}]}]})";
    EXPECT_EQ(load(text), std::vector<bool>{true});
    EXPECT_EQ(CorvexConfig::AdLocationMap.at("x").frequency, 4);
}

TEST_F(ConfigDataParserTest, NumbersAreWholeNumbersOrZero) {
    struct Case {
        const char* json;  // the value as it stands in the file
        int expected;
    };
    for (const Case& c : {Case{R"("2")", 2},
                          Case{R"("2.9")", 2},
                          Case{R"("-2.9")", -2},
                          Case{R"(" 5 ")", 5},
                          Case{R"("1e3")", 1000},
                          Case{"7", 7},
                          Case{"7.8", 7},
                          Case{R"("abc")", 0},
                          Case{R"("")", 0},
                          Case{R"("5abc")", 0},
                          Case{"null", 0},
                          Case{"true", 0},
                          Case{"[1]", 0},
                          Case{R"("NaN")", 0},
                          Case{R"("Infinity")", 0},
                          Case{R"("1e400")", 0},
                          Case{"1e300", 0},
                          Case{R"("2147483647")", 2147483647},
                          Case{R"("2147483648")", 0},
                          Case{R"("-2147483648")", -2147483647 - 1},
                          Case{R"("-2147483649")", 0}}) {
        SCOPED_TRACE(c.json);
        const nlohmann::json value = nlohmann::json::parse(c.json);
        EXPECT_EQ(ConfigDataParser::toInt(&value), c.expected);
    }
    EXPECT_EQ(ConfigDataParser::toInt(nullptr), 0);
}

TEST_F(ConfigDataParserTest, TextsThatAreMissingOrNotTextsStayUnset) {
    const std::string text =
        R"({"games": [{"gameId": "quillmere", "adLocations": [{"location": "x", "publisher": 5, "adType": null}]}]})";
    EXPECT_EQ(load(text), std::vector<bool>{true});
    const LocationDataVO& r = CorvexConfig::AdLocationMap.at("x");
    EXPECT_FALSE(r.publisher);
    EXPECT_FALSE(r.adType);
    EXPECT_FALSE(r.position);
    EXPECT_EQ(r.frequency, 0);
}

TEST_F(ConfigDataParserTest, AnAddressThatIsNotHttpsIsNotFetched) {
    for (const char* url :
         {"http://config.example/corvexConfig.json", "file:///etc/passwd", "ftp://x/y", ""}) {
        SCOPED_TRACE(url);
        std::vector<bool> answers;
        plat::Log::Capture log;
        ConfigDataParser parser;
        parser.loadJSON(url, [&](bool ok) { answers.push_back(ok); });
        // The load cannot start: the answer comes at once.
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(log.contains("ConfigDataParser Cannot load : "));
        EXPECT_FALSE(parser.isLoading());
    }
}

TEST_F(ConfigDataParserTest, ACallbackThatFailsIsReportedAndNotCalledAgain) {
    std::ofstream(app / "corvexConfig.json") << R"({"games": []})";
    int calls = 0;
    plat::Log::Capture log;
    ConfigDataParser parser;
    parser.loadJSON("corvexConfig.json", [&](bool) {
        ++calls;
        throw std::runtime_error("a service broke");
    });
    plat::Clock::main().advance(1);
    EXPECT_EQ(calls, 1);
    // The line itself, then the error's text on a line of its own.
    const auto& lines = log.lines();
    auto marker = std::find(lines.begin(), lines.end(), "ConfigDataParserCompleteHandlerError:1-2");
    ASSERT_NE(marker, lines.end());
    ASSERT_NE(marker + 1, lines.end());
    EXPECT_EQ(*(marker + 1), "a service broke");
}

TEST_F(ConfigDataParserTest, AParserThatGoesAwayAnswersNothing) {
    std::ofstream(app / "corvexConfig.json") << R"({"games": []})";
    int calls = 0;
    {
        ConfigDataParser parser;
        parser.loadJSON("corvexConfig.json", [&](bool) { ++calls; });
    }
    plat::Clock::main().advance(10);
    EXPECT_EQ(calls, 0);
}

}  // namespace
