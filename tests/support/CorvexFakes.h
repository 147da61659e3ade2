#pragma once

// Scriptable fakes of the outside services' extensions. Each notes what it is asked in one
// shared call list ("admob showInterstitial"), and hands results to its model the way a real
// extension does: later, off the clock (advance it to deliver them).

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvex/ad/extension/IBannerNetwork.h"
#include "corvex/ad/extension/IChartboostNetwork.h"
#include "corvex/ad/extension/IVideoNetwork.h"
#include "corvex/analytics/extension/IGameAnalyticsClient.h"
#include "corvex/analytics/extension/IWebAnalyticsTracker.h"
#include "corvex/core/CorvexExtensions.h"
#include "corvex/gameservices/extension/IGameServicesExtension.h"
#include "corvex/rate/extension/IRatePrompt.h"
#include "corvex/social/extension/ISocialExtension.h"
#include "corvex/winback/IWinBackExtension.h"

namespace qmtest {

using Calls = std::vector<std::string>;

class FakeBannerNetwork : public qm::IBannerNetwork {
  public:
    explicit FakeBannerNetwork(Calls& calls) : _calls(calls) {}
    bool isSupported() const override { return supported; }
    void init(const std::string&, const std::string&) override { _calls.push_back("admob init"); }
    void setListener(Listener l) override { listener = std::move(l); }
    void loadInterstitial(const std::string&, const std::string&) override { _calls.push_back("admob load"); }
    bool isInterstitialReady() const override { return interstitialReady; }
    void showInterstitial() override { _calls.push_back("admob showInterstitial"); }
    void showSmartBanner(std::optional<qm::BannerVAlign> v) override;
    bool setVisibility(bool visible) override;
    bool destroyBanner() override;
    // A notice from the network, delivered later.
    void emitReceived() {
        deliver([this] { listener.received(); });
    }

    bool supported = true, interstitialReady = false, bannerUp = false;
    Listener listener;

  private:
    Calls& _calls;
};

class FakeVideoNetwork : public qm::IVideoNetwork {
  public:
    explicit FakeVideoNetwork(Calls& calls) : _calls(calls) {}
    bool isSupported() const override { return supported; }
    void init(const std::vector<std::string>&) override { _calls.push_back("vungle init"); }
    void setListener(Listener l) override { listener = std::move(l); }
    std::string sdkVersion() const override { return "fake"; }
    void setSoundEnabled(bool on) override {
        _calls.push_back(std::string("vungle sound ") + (on ? "on" : "off"));
    }
    bool isAdAvailable() const override { return adAvailable; }
    void displayIncentivizedAd(const std::string& tag, Orientation, bool) override {
        _calls.push_back("vungle rewarded " + tag);
    }
    void displayAd(Orientation, bool) override { _calls.push_back("vungle regular"); }
    void emitViewed(double watched, double length) {
        deliver([this, watched, length] { listener.adViewed(watched, length); });
    }

    bool supported = true, adAvailable = true;
    Listener listener;

  private:
    Calls& _calls;
};

class FakeChartboostNetwork : public qm::IChartboostNetwork {
  public:
    explicit FakeChartboostNetwork(Calls& calls) : _calls(calls) {}
    void init(const std::string&, const std::string&) override { _calls.push_back("chartboost init"); }
    void setListener(Listener l) override { listener = std::move(l); }
    bool hasCachedInterstitial(const std::string& location) const override {
        return cached.count(location) != 0;
    }
    void cacheInterstitial(const std::string& location) override {
        _calls.push_back("chartboost cache " + location);
    }
    void showInterstitial(const std::string& location) override {
        _calls.push_back("chartboost show " + location);
    }
    bool hasCachedMoreApps() const override { return moreAppsCached; }
    void cacheMoreApps() override { _calls.push_back("chartboost cacheMoreApps"); }
    void showMoreApps() override { _calls.push_back("chartboost showMoreApps"); }
    void emitMoreAppsCached() {
        deliver([this] {
            moreAppsCached = true;
            listener.moreAppsCached("Default");
        });
    }
    void emitMoreAppsFailed() {
        deliver([this] { listener.moreAppsFailed("Default"); });
    }

    std::set<std::string> cached;
    bool moreAppsCached = false;
    Listener listener;

  private:
    Calls& _calls;
};

class FakeGameAnalyticsClient : public qm::IGameAnalyticsClient {
  public:
    explicit FakeGameAnalyticsClient(Calls& calls) : _calls(calls) {}
    void start(const Setup& setup) override;
    void addDesignEvent(const std::string& eventId, double value,
                        const std::optional<std::string>& area) override;
    void addErrorEvent(const std::string& severity, const std::string& message) override {
        _calls.push_back("gameAnalytics error " + severity + " " + message);
    }
    // Its start fails with this text.
    std::optional<std::string> refuseStart;
    Setup setup;

  private:
    Calls& _calls;
};

class FakeWebTracker : public qm::IWebAnalyticsTracker {
  public:
    explicit FakeWebTracker(Calls& calls) : _calls(calls) {}
    bool isSupported() const override { return supported; }
    void useTracker(const std::string& id) override { _calls.push_back("googleAnalytics tracker " + id); }
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, int value) override {
        _calls.push_back("googleAnalytics event " + category + "/" + action + "/" + label.value_or("-") +
                         "/" + std::to_string(value));
    }
    void trackScreenView(const std::string& name) override {
        _calls.push_back("googleAnalytics screen " + name);
    }
    bool supported = true;

  private:
    Calls& _calls;
};

// Sign-in and submissions answer as scripted.
class FakeGameServices : public qm::IGameServicesExtension {
  public:
    enum class SignIn { Succeed, Cancel, Fail, Silent };
    explicit FakeGameServices(Calls& calls) : _calls(calls) {}
    bool isSupported() const override { return supported; }
    void setResultHandler(std::function<void(const qm::GameServiceResult&)> h) override {
        _calls.push_back("gameServices subscribe");
        handler = std::move(h);
    }
    bool isSignedIn() const override { return signedIn; }
    void signIn() override;
    void signOut() override { _calls.push_back("gameServices signOut"); }
    void showLeaderboard(const std::string& id) override {
        _calls.push_back("gameServices showLeaderboard " + id);
    }
    void showAchievements() override { _calls.push_back("gameServices showAchievements"); }
    void submitScore(const std::string& id, int score, const std::string& tag) override;
    void unlockAchievement(const std::string& id) override { _calls.push_back("gameServices unlock " + id); }
    void revealAchievement(const std::string& id) override { _calls.push_back("gameServices reveal " + id); }
    void incrementAchievement(const std::string& id, int n) override {
        _calls.push_back("gameServices increment " + id + " " + std::to_string(n));
    }
    void loadAchievements(bool) override { _calls.push_back("gameServices loadAchievements"); }
    void loadLeaderboards(const std::string& id, bool) override {
        _calls.push_back("gameServices loadLeaderboards " + id);
    }
    void loadScores(const std::string& id, int, bool, bool) override {
        _calls.push_back("gameServices loadScores " + id);
    }
    // A result from the service, delivered later.
    void emit(qm::GameServiceResult r) {
        deliver([this, r] { handler(r); });
    }

    bool supported = true, signedIn = false;
    SignIn signInAnswer = SignIn::Succeed;
    int failErrorId = 8;
    bool submissionsSucceed = true;
    std::function<void(const qm::GameServiceResult&)> handler;

  private:
    Calls& _calls;
};

class FakeSocial : public qm::ISocialExtension {
  public:
    explicit FakeSocial(Calls& calls) : _calls(calls) {}
    bool isSupported() const override { return supported; }
    void initFacebook(const std::string&) override { _calls.push_back("social init"); }
    void setEventHandler(std::function<void(const Event&)> h) override { handler = std::move(h); }
    bool isFacebookLoggedIn() const override { return loggedIn; }
    void loginFacebook(const std::string& permissions) override {
        _calls.push_back("social login " + permissions);
    }
    void showFeedDialog(const FeedDialog& d) override;
    void requestMe() override { _calls.push_back("social me"); }
    bool canTweet() const override { return tweetSheet; }
    void showTweetSheet(const std::string& text, std::function<void(TweetResult)> closed) override {
        _calls.push_back("social tweet " + text);
        tweetClosed = std::move(closed);
    }
    void emit(EventKind kind, std::string graphPath = {}, std::string data = {}) {
        deliver([this, kind, graphPath, data] { handler(Event{kind, graphPath, data}); });
    }

    bool supported = true, loggedIn = false, tweetSheet = true;
    std::function<void(const Event&)> handler;
    std::function<void(TweetResult)> tweetClosed;

  private:
    Calls& _calls;
};

class FakeRatePrompt : public qm::IRatePrompt {
  public:
    explicit FakeRatePrompt(Calls& calls) : _calls(calls) {}
    bool isSupported() const override { return supported; }
    void create(const std::string& appId, const Texts& t, const Conditions& c) override;
    void setListener(Listener l) override { listener = std::move(l); }
    void setAutoPrompt(bool on) override {
        _calls.push_back(std::string("rate auto ") + (on ? "on" : "off"));
    }
    void appLaunched() override { _calls.push_back("rate launch"); }
    void incrementEvents() override { _calls.push_back("rate event"); }
    void resetConditions() override { _calls.push_back("rate reset"); }
    bool isCurrentVersionRated() const override { return rated; }
    bool areConditionsMet() const override { return conditionsMet; }
    void showPrompt(const Texts& t) override { _calls.push_back("rate show " + t.title); }

    bool supported = true, rated = false, conditionsMet = false;
    Listener listener;

  private:
    Calls& _calls;
};

class FakeWinBack : public qm::IWinBackExtension {
  public:
    explicit FakeWinBack(Calls& calls) : _calls(calls) {}
    void init() override { _calls.push_back("winback init"); }
    void setUserSegment(const std::string& s) override { _calls.push_back("winback segment " + s); }

  private:
    Calls& _calls;
};

// Puts a fake behind every service; the pointers reach the fakes the models own (valid until
// the library is reset).
struct CorvexFakes {
    CorvexFakes();
    // Makes the set current for the next start-up.
    void install();
    qm::CorvexExtensions extensions();

    Calls calls;
    FakeBannerNetwork* banner = nullptr;
    FakeVideoNetwork* video = nullptr;
    FakeChartboostNetwork* chartboost = nullptr;
    FakeGameAnalyticsClient* gameAnalytics = nullptr;
    FakeWebTracker* webTracker = nullptr;
    FakeGameServices* gameServices = nullptr;
    FakeSocial* social = nullptr;
    FakeRatePrompt* rate = nullptr;
    FakeWinBack* winBack = nullptr;
    // Scripts the fakes get at their creation.
    std::optional<std::string> gameAnalyticsRefuses;
    bool winBackMissing = false;
    // Services whose extension reports itself unsupported: "admob", "vungle", "social",
    // "gameServices", "googleAnalytics", "rate".
    std::set<std::string> unsupported;
};

}  // namespace qmtest
