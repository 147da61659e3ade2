#include "support/CorvexFakes.h"

namespace qmtest {

using qm::GameServiceResult;

void FakeBannerNetwork::showSmartBanner(std::optional<qm::BannerVAlign> v) {
    const char* where = !v                               ? "none"
                        : *v == qm::BannerVAlign::Top    ? "top"
                        : *v == qm::BannerVAlign::Bottom ? "bottom"
                                                         : "center";
    _calls.push_back(std::string("admob banner ") + where);
    bannerUp = true;
}

bool FakeBannerNetwork::setVisibility(bool visible) {
    _calls.push_back(std::string("admob visible ") + (visible ? "true" : "false"));
    return bannerUp;
}

bool FakeBannerNetwork::destroyBanner() {
    _calls.push_back("admob destroyBanner");
    const bool was = bannerUp;
    bannerUp = false;
    return was;
}

void FakeGameAnalyticsClient::start(const Setup& s) {
    if (refuseStart) throw std::runtime_error(*refuseStart);
    setup = s;
    _calls.push_back("gameAnalytics start " + s.build);
}

void FakeGameAnalyticsClient::addDesignEvent(const std::string& eventId, double value,
                                             const std::optional<std::string>& area) {
    _calls.push_back("gameAnalytics design " + eventId + "/" + std::to_string(static_cast<int>(value)) + "/" +
                     area.value_or("-"));
}

void FakeGameServices::signIn() {
    _calls.push_back("gameServices signIn");
    GameServiceResult r;
    switch (signInAnswer) {
        case SignIn::Succeed:
            signedIn = true;
            r.kind = GameServiceResult::Kind::SignInSucceeded;
            r.playerId = "p1";
            r.playerName = "Ada";
            break;
        case SignIn::Cancel:
            r.kind = GameServiceResult::Kind::SignInFailed;
            r.errorId = 0;
            r.reason = "cancelled";
            break;
        case SignIn::Fail:
            r.kind = GameServiceResult::Kind::SignInFailed;
            r.errorId = failErrorId;
            r.reason = "failed";
            break;
        case SignIn::Silent:
            return;
    }
    emit(r);
}

void FakeGameServices::submitScore(const std::string& id, int score, const std::string& tag) {
    _calls.push_back("gameServices submit " + id + " " + std::to_string(score) +
                     (tag.empty() ? "" : " " + tag));
    GameServiceResult r;
    r.kind = submissionsSucceed ? GameServiceResult::Kind::ScoreSubmitted
                                : GameServiceResult::Kind::ScoreSubmitFailed;
    r.leaderboardId = id;
    r.score = score;
    r.errorId = submissionsSucceed ? -1 : 8;
    r.reason = submissionsSucceed ? "" : "network";
    emit(r);
}

void FakeSocial::showFeedDialog(const FeedDialog& d) {
    _calls.push_back("social feed " + d.title + "|" + d.caption + "|" + d.message + "|" + d.description +
                     "|" + d.link + "|" + d.picture);
}

void FakeRatePrompt::create(const std::string& appId, const Texts& t, const Conditions& c) {
    _calls.push_back("rate create " + appId + " " + t.title + "/" + t.message + "/" + t.rateButton + "/" +
                     t.laterButton + "/" + t.neverButton + " " + std::to_string(c.a) + "," +
                     std::to_string(c.b) + "," + std::to_string(c.c) + "," + std::to_string(c.d));
}

CorvexFakes::CorvexFakes() = default;

void CorvexFakes::install() {
    qm::CorvexExtensions::current() = extensions();
}

qm::CorvexExtensions CorvexFakes::extensions() {
    qm::CorvexExtensions set;
    auto make = [this]<class T>(T*& slot, const char* name) {
        auto fake = std::make_unique<T>(calls);
        slot = fake.get();
        if constexpr (requires { fake->supported; }) fake->supported = unsupported.count(name) == 0;
        return fake;
    };
    set.banner = [=, this] { return make(banner, "admob"); };
    set.video = [=, this] { return make(video, "vungle"); };
    set.chartboost = [=, this] { return make(chartboost, "chartboost"); };
    set.gameAnalytics = [=, this] {
        auto fake = make(gameAnalytics, "gameAnalytics");
        fake->refuseStart = gameAnalyticsRefuses;
        return fake;
    };
    set.webAnalytics = [=, this] { return make(webTracker, "googleAnalytics"); };
    set.gameServices = [=, this] { return make(gameServices, "gameServices"); };
    set.social = [=, this] { return make(social, "social"); };
    set.rate = [=, this] { return make(rate, "rate"); };
    set.winBack = [=, this]() -> std::unique_ptr<qm::IWinBackExtension> {
        if (winBackMissing) return nullptr;
        return make(winBack, "winBack");
    };
    return set;
}

}  // namespace qmtest
