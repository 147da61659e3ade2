// The social wrapper's states on a fake extension: logged in or out, a post waiting for the
// login, the profile answer after every login, the tweet sheet.
#include <gtest/gtest.h>

#include <sstream>

#include "corvex/social/Facebook.h"
#include "platform/core/Log.h"
#include "support/CorvexFixture.h"

using namespace qm;
using namespace qmtest;
using Kind = ISocialExtension::EventKind;

namespace {

// Adds a recorder for profile answers to the common fixture. The callback is set before start(),
// and the call list is emptied after it, so a test sees only the calls it caused itself.
struct FacebookWrapperTest : CorvexFixture {
    void SetUp() override {
        CorvexFixture::SetUp();
        Facebook::profileCallBack = [this](const FacebookProfile& p) {
            profiles.push_back(p.name + "#" + p.id);
        };
        start();
        fakes.calls.clear();
    }
    void TearDown() override {
        // The callback is static but captures this test object, so it has to go before the object
        // does; otherwise a later profile answer would reach a destroyed fixture.
        Facebook::profileCallBack = nullptr;
        CorvexFixture::TearDown();
    }
    Facebook& social() { return api().social(); }
    static WallPostDataVO post(const std::string& title, const std::string& result = "won") {
        WallPostDataVO p;
        p.title = title;
        p.info = "info";
        p.result = result;
        p.caption = "cap";
        p.message = "msg";
        p.navigateUrlLink = "https://store/q";
        p.imageLink = "http://img/q.png";
        return p;
    }
    // Builds the call text expected for post(title, result), with info and result joined by one
    // blank as the description. The fixed fields are repeated here, so post() and feed() must
    // change together.
    static std::string feed(const std::string& title, const std::string& result = "won") {
        return "social feed " + title + "|cap|msg|info " + result + "|https://store/q|http://img/q.png";
    }
    // Runs a script of steps: "post <title>", "logged in", "login cancelled", "login failed",
    // "me <json>", "path <other> <json>".
    void run(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step.rfind("post ", 0) == 0) {
                social().autoLoginAndWallPost(post(step.substr(5)));
            } else if (step == "logged in") {
                // The flag is set before the event goes out, so whoever asks for the login state
                // while handling the event finds it true.
                fakes.social->loggedIn = true;
                fakes.social->emit(Kind::LoggedIn);
            } else if (step == "login cancelled") {
                fakes.social->emit(Kind::LoginCancelled);
            } else if (step == "login failed") {
                fakes.social->emit(Kind::LoginFailed);
            } else if (step.rfind("me ", 0) == 0) {
                // substr(3) cuts off the prefix and sends the rest unchanged, so a test can pass
                // broken JSON as well.
                fakes.social->emit(Kind::RawGraphResponse, "me", step.substr(3));
            } else if (step.rfind("path ", 0) == 0) {
                // The graph path is always "me/friends" here; the text after the prefix is the
                // JSON alone.
                fakes.social->emit(Kind::RawGraphResponse, "me/friends", step.substr(5));
            }
            // Moves the clock on after each step, so that work the step put off can run before the
            // next one.
            advance(1);
        }
    }

    std::vector<std::string> profiles;
};

TEST_F(FacebookWrapperTest, PostsLoginsAndProfilesFollowTheStateTable) {
    const std::string login = "social login email,user_likes,user_photos";
    struct Case {
        const char* name;
        bool loggedIn;
        std::vector<std::string> steps;
        Calls calls;
        std::vector<std::string> profiles;
    };
    // The rows differ in the fate of the waiting post: a cancelled login discards it, a failed one
    // keeps it, and a second post replaces the first although it asks for a login again. Calls are
    // compared in order, so the dialog must open before the profile is asked for. Of the two
    // people in the second row's answer only the first is reported.
    const std::vector<Case> cases = {
        {"logged in: the dialog opens at once, no profile asked", true, {"post A"}, {feed("A")}, {}},
        {"logged out: login, then the dialog and the profile",
         false,
         {"post A", "logged in", R"(me [{"name": "Ada", "id": "1234"}, {"name": "Bob", "id": "9"}])"},
         {login, feed("A"), "social me"},
         {"Ada#1234"}},
        {"two posts before the login: one dialog, the later post",
         false,
         {"post A", "post B", "logged in"},
         {login, login, feed("B"), "social me"},
         {}},
        {"a cancelled login opens nothing, nor does a later login alone",
         false,
         {"post A", "login cancelled", "logged in"},
         {login, "social me"},
         {}},
        {"a failed login keeps the post waiting",
         false,
         {"post A", "login failed", "logged in"},
         {login, feed("A"), "social me"},
         {}},
        {"a login of the extension's own asks for the profile", false, {"logged in"}, {"social me"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A login or a waiting post left by the previous row would change the outcome, so each row
        // rebuilds the manager, installs the fakes again and sets the callback before start(), as
        // SetUp() does.
        APIManager::resetForTests();
        fakes.install();
        Facebook::profileCallBack = [this](const FacebookProfile& p) {
            profiles.push_back(p.name + "#" + p.id);
        };
        start();
        fakes.calls.clear();
        profiles.clear();
        // Has to stand before the first step, since it decides whether a post opens the dialog at
        // once or asks for a login.
        fakes.social->loggedIn = c.loggedIn;
        run(c.steps);
        EXPECT_EQ(fakes.calls, c.calls);
        EXPECT_EQ(profiles, c.profiles);
        EXPECT_FALSE(social().waitingForLogin());
    }
}

// An answer counts when it comes for the path "me" and is an array starting with an object whose
// name and id are both strings. The accepted ids hold letters, digits, underscore and hyphen; an
// empty id, a number, a blank or dots and slashes reject the whole answer, and the callback is
// then not called.
TEST_F(FacebookWrapperTest, OnlyAPlainProfileReachesTheGame) {
    struct Case {
        const char* step;
        bool used;
    };
    for (const Case& c :
         {Case{R"(me [{"name": "Ada", "id": "1234"}])", true},
          Case{R"(me [{"name": "Ada", "id": "ab_C-9"}])", true},
          Case{R"(path [{"name": "Ada", "id": "1234"}])", false}, Case{R"(me [])", false},
          Case{R"(me {"name": "Ada", "id": "1234"})", false}, Case{R"(me [{"name": "Ada"}])", false},
          Case{R"(me [{"name": "Ada", "id": 1234}])", false},
          Case{R"(me [{"name": ["Ada"], "id": "1234"}])", false},
          Case{R"(me [{"name": "Ada", "id": "../../etc"}])", false},
          Case{R"(me [{"name": "Ada", "id": "12 34"}])", false},
          Case{R"(me [{"name": "Ada", "id": ""}])", false}, Case{R"(me [null])", false},
          Case{R"(me not json)", false}}) {
        SCOPED_TRACE(c.step);
        profiles.clear();
        run({c.step});
        EXPECT_EQ(profiles.size(), c.used ? 1u : 0u);
    }
}

TEST_F(FacebookWrapperTest, AnEmptyResultLeavesTheDescriptionEndingInOneBlank) {
    fakes.social->loggedIn = true;
    social().autoLoginAndWallPost(post("A", ""));
    EXPECT_EQ(fakes.calls, (Calls{feed("A", "")}));
}

TEST_F(FacebookWrapperTest, TweetsOpenTheSheetWhereThereIsOne) {
    plat::Log::Capture log;
    social().postTweet("Tweet me");
    ASSERT_EQ(fakes.calls, (Calls{"social tweet Tweet me"}));
    // The sheet is closed by hand; the ASSERT above ends the test first if none was opened.
    fakes.social->tweetClosed(ISocialExtension::TweetResult::Canceled);
    EXPECT_TRUE(log.contains("Twitter dialog canceled."));

    fakes.social->tweetSheet = false;
    fakes.calls.clear();
    log.clear();
    social().postTweet("Tweet me");
    EXPECT_TRUE(fakes.calls.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FacebookWrapperTest, BeforeTheStartEverythingIsDropped) {
    // Undoes the start made in SetUp(); the fakes are installed again but start() is left out.
    APIManager::resetForTests();
    fakes.install();
    Facebook& early = api().social();
    plat::Log::Capture log;
    early.autoLoginAndWallPost(post("A"));
    early.postTweet("hi");
    EXPECT_FALSE(early.loginFacebook());
    EXPECT_FALSE(early.tempWallPostData);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
