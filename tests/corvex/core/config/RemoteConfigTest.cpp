// The remote copy of the ad-location file, fetched from a local https server: it replaces the map
// only when a whole document arrives, and the frame loop never waits for it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "corvex/ad/AdManager.h"
#include "corvex/core/config/ConfigDataParser.h"
#include "platform/core/Log.h"
#include "platform/io/HttpClient.h"
#include "support/CorvexFixture.h"
#include "support/TlsTestServer.h"

using namespace qm;
using namespace qmtest;

namespace {

const std::string REMOTE = R"({"games": [{"gameId": "quillmere", "adLocations": [
    {"location": "levelCompleted", "publisher": "admob", "adType": "interstitial", "position": "top",
     "frequency": "3", "requestCounter": "7", "timeout": "100"}]}]})";

struct RemoteConfigTest : CorvexFixture {
    void SetUp() override {
        CorvexFixture::SetUp();
        ASSERT_TRUE(tls.listening()) << "openssl's test server did not start";
        ConfigDataParser::remoteOptions.caBundle = tls.certFile();
        ConfigDataParser::remoteOptions.timeoutMs = 1500;
        ConfigDataParser::remoteOptions.connectTimeoutMs = 1500;
        tls.respond("corvexConfig.json", "200 OK", REMOTE);
        tls.respond("missing.json", "404 Not Found", "no such file");
        tls.respond("partial.json", "200 OK", REMOTE.substr(0, 60), REMOTE.size());
        tls.respond("cut.json", "200 OK", REMOTE.substr(0, 60));
        tls.respond("huge.json", "200 OK",
                    std::string(ConfigDataParser::remoteOptions.maxBytes + 10, ' ') + "{}");
        // A good map from the shipped file, with a count in it.
        LocationDataVO shipped;
        shipped.location = "levelCompleted";
        shipped.publisher = "admob";
        shipped.frequency = 2;
        shipped.requestCounter = 4;
        CorvexConfig::AdLocationMap = {{"levelCompleted", shipped}};
    }
    // Network work runs in real time: wait on the sockets, then let a frame deliver. Answers the
    // number of frames that ran meanwhile.
    int runUntil(const std::function<bool()>& done, int limitMs = 8000) {
        int frames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(limitMs)) {
            plat::HttpClient::main().wait(20);
            advance(16);
            ++frames;
        }
        return frames;
    }
    struct Load {
        std::optional<bool> answer;
        int frames = 0;
    };
    Load load(const std::string& url) {
        Load l;
        ConfigDataParser parser;
        parser.loadJSON(url, [&](bool ok) { l.answer = ok; });
        EXPECT_FALSE(l.answer.has_value()) << "answered inside loadJSON";
        l.frames = runUntil([&] { return l.answer.has_value(); });
        return l;
    }
    const LocationDataVO& levelCompleted() const { return CorvexConfig::AdLocationMap.at("levelCompleted"); }

    EnvVar noProxy{"no_proxy", "127.0.0.1,localhost"};
    TlsTestServer tls;
};

TEST_F(RemoteConfigTest, AWholeDocumentReplacesTheMapWithItsOwnCounts) {
    Load l = load(tls.url("/corvexConfig.json"));
    EXPECT_EQ(l.answer, true);
    ASSERT_EQ(CorvexConfig::AdLocationMap.size(), 1u);
    EXPECT_EQ(levelCompleted().frequency, 3);
    EXPECT_EQ(levelCompleted().requestCounter, 7);
}

TEST_F(RemoteConfigTest, FailuresLeaveTheGoodMapAsItWas) {
    SilentServer stalled;
    struct Case {
        const char* name;
        std::string url;
        const char* logged;
    };
    for (const Case& c : {
             Case{"404", tls.url("/missing.json"), "404"},
             Case{"refused", "https://127.0.0.1:" + std::to_string(closedPort()) + "/corvexConfig.json",
                  "onnect"},
             Case{"stalled", "https://127.0.0.1:" + std::to_string(stalled.port()) + "/corvexConfig.json",
                  "imed out"},
             Case{"ends part-way", tls.url("/partial.json"), "ConfigDataParser Cannot load : "},
             Case{"a cut document", tls.url("/cut.json"), "ConfigDataParserCompleteHandlerError:1-1"},
             Case{"past the size cap", tls.url("/huge.json"), "larger than"},
         }) {
        SCOPED_TRACE(c.name);
        plat::Log::Capture log;
        Load l = load(c.url);
        EXPECT_EQ(l.answer, false);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
        ASSERT_EQ(CorvexConfig::AdLocationMap.size(), 1u);
        EXPECT_EQ(levelCompleted().frequency, 2);
        EXPECT_EQ(levelCompleted().requestCounter, 4);
    }
}

TEST_F(RemoteConfigTest, AStalledServerNeverHoldsUpTheFrames) {
    SilentServer stalled;
    Load l = load("https://127.0.0.1:" + std::to_string(stalled.port()) + "/corvexConfig.json");
    EXPECT_EQ(l.answer, false);
    // The time limit is 1.5 s of waiting on the socket 20 ms at a time: frames ran all along.
    EXPECT_GE(l.frames, 30);
}

TEST_F(RemoteConfigTest, AServerWithoutATrustedCertificateIsRefused) {
    ConfigDataParser::remoteOptions.caBundle.clear();
    plat::Log::Capture log;
    Load l = load(tls.url("/corvexConfig.json"));
    EXPECT_EQ(l.answer, false);
    EXPECT_TRUE(log.contains("certificate"));
    EXPECT_EQ(levelCompleted().frequency, 2);
}

TEST_F(RemoteConfigTest, AtStartUpTheRemoteCopyArrivesLaterAndReplacesTheShippedMap) {
    std::ofstream(storage / "corvexSettings.json")
        << R"({"JSON_INTERNET_URL": ")" << tls.url("/corvexConfig.json") << R"("})";
    plat::Log::Capture log;
    start();
    ASSERT_TRUE(APIManager::isInitialized);
    EXPECT_EQ(CorvexConfig::AdLocationMap.size(), 5u);  // the shipped copy, for now
    runUntil([&] { return log.contains("is adData loaded from url : "); });
    EXPECT_TRUE(log.contains("is adData loaded from url : true"));
    ASSERT_EQ(CorvexConfig::AdLocationMap.size(), 1u);
    // The remote copy has no rewarded video: from now on its request does nothing.
    fakes.calls.clear();
    api().adManager().showAd("getMoreCoin");
    EXPECT_TRUE(fakes.calls.empty());
}

}  // namespace
