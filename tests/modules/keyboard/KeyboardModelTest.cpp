#include "modules/keyboard/model/KeyboardModel.h"

#include <gtest/gtest.h>

#include "controls/StateButton.h"
#include "corvex/ad/extension/LocalBannerNetwork.h"
#include "corvex/ad/extension/LocalChartboostNetwork.h"
#include "corvex/ad/extension/LocalVideoNetwork.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/gameservices/extension/LocalGameServices.h"
#include "corvex/rate/RateModel.h"
#include "corvex/rate/extension/LocalRatePrompt.h"
#include "corvex/social/extension/LocalSocialExtension.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/io/TempDir.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/FrameHarness.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

constexpr unsigned BACK = plat::KeyboardEvent::BACK;

struct KeyboardModelTest : ::testing::Test {
    void SetUp() override {
        frame.context->injector().get<KeyboardModel>();
        frame.context->injector().get<ScreenManagerModel>().registerScreens(ScreenList::MAIN_MENU,
                                                                            screenClassOf<TestScreen>());
        GameConfig::permanentAssetsLoaded = true;
    }
    std::shared_ptr<PopupConfirmationVC> exitDialog() { return frame.top<PopupConfirmationVC>(); }
    void raise(const std::string& type) {
        ScreenPopupEvent e(type);
        frame.dispatch(e);
    }
    FrameHarness frame;
};

TEST_F(KeyboardModelTest, BackAsksExitAndEveryKeyIsTaken) {
    EXPECT_FALSE(frame.harness.pressKey(BACK));  // default prevented: the application stays
    EXPECT_FALSE(frame.harness.app().exitRequested());
    auto dialog = exitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->data()->header, "Exit");
    EXPECT_EQ(dialog->data()->question, "Are you sure?");
    EXPECT_FALSE(dialog->data()->deactivatePause);
    EXPECT_TRUE(GameConfig::isExitPopupActive);
    // Opening it does not pause a level.
    EXPECT_EQ(std::count(frame.events.begin(), frame.events.end(), "pause true"), 0);

    // Other keys do nothing, and reach nothing else either.
    EXPECT_FALSE(frame.harness.pressKey('a'));
    EXPECT_EQ(frame.manager().popupCount(), 1u);
}

TEST_F(KeyboardModelTest, BackBeforeTheAssetsLoadDoesNothingAndKeepsTheKeyWorking) {
    GameConfig::permanentAssetsLoaded = false;
    EXPECT_FALSE(frame.harness.pressKey(BACK));
    EXPECT_EQ(frame.manager().popupCount(), 0u);
    EXPECT_FALSE(GameConfig::isExitPopupActive);
    EXPECT_FALSE(frame.harness.app().exitRequested());
    GameConfig::permanentAssetsLoaded = true;
    frame.harness.pressKey(BACK);
    EXPECT_NE(exitDialog(), nullptr);
}

TEST_F(KeyboardModelTest, DoubleBackGivesOneDialog) {
    frame.harness.pressKey(BACK);
    frame.harness.pressKey(BACK);
    EXPECT_EQ(frame.manager().popupCount(), 1u);
}

TEST_F(KeyboardModelTest, NoClosesWithoutEndingAPauseAndBackWorksAgain) {
    frame.harness.pressKey(BACK);
    frame.events.clear();
    exitDialog()->leftButton()->trigger();
    EXPECT_EQ(frame.events, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(GameConfig::isExitPopupActive);
    EXPECT_FALSE(frame.harness.app().exitRequested());
    frame.harness.step();
    frame.harness.pressKey(BACK);
    EXPECT_NE(exitDialog(), nullptr);
}

TEST_F(KeyboardModelTest, YesSavesThenAsksTheFrameLoopToEndAndNoSavesNothing) {
    bool exitAskedBeforeSave = false;
    frame.record("DbEvent_SaveGame", [this, &exitAskedBeforeSave](plat::Event&) {
        exitAskedBeforeSave = frame.harness.app().exitRequested();
        return std::string("save");
    });
    frame.harness.pressKey(BACK);
    exitDialog()->leftButton()->trigger();
    EXPECT_EQ(std::count(frame.events.begin(), frame.events.end(), "save"), 0);
    EXPECT_FALSE(frame.harness.app().exitRequested());

    frame.harness.pressKey(BACK);
    exitDialog()->rightButton()->trigger();
    EXPECT_EQ(std::count(frame.events.begin(), frame.events.end(), "save"), 1);
    EXPECT_FALSE(exitAskedBeforeSave);
    EXPECT_TRUE(frame.harness.app().exitRequested());
    EXPECT_FALSE(GameConfig::isExitPopupActive);
    EXPECT_EQ(frame.manager().popupCount(), 0u);
}

TEST_F(KeyboardModelTest, TheGuardClearsOnEveryWayTheDialogLeaves) {
    struct Path {
        const char* what;
        std::function<void()> close;
    };
    const Path paths[] = {
        {"a screen change closes the top popup",
         [&] {
             ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU,
                                      ScreenTransition::INSTANT);
             frame.dispatch(change);
         }},
        {"a close request from elsewhere", [&] { raise(ScreenPopupEvent::CLOSE_POPUP); }},
        {"every popup closed", [&] { raise(ScreenPopupEvent::CLOSE_ALL_POPUPS); }},
        {"its own answer", [&] { exitDialog()->leftButton()->trigger(); }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        frame.harness.pressKey(BACK);
        ASSERT_NE(exitDialog(), nullptr);
        ASSERT_TRUE(GameConfig::isExitPopupActive);
        p.close();
        EXPECT_EQ(frame.manager().popupCount(), 0u);
        EXPECT_FALSE(GameConfig::isExitPopupActive);
        frame.harness.step();
    }
    // Back still works after all of them.
    frame.harness.pressKey(BACK);
    EXPECT_NE(exitDialog(), nullptr);
}

TEST_F(KeyboardModelTest, StacksOverAnOpenPopupAndNoBringsItBack) {
    auto pause = std::make_shared<TestPopup>("Pause", 400, 300);
    frame.manager().showPopup(pause);
    frame.harness.pressKey(BACK);
    EXPECT_EQ(frame.manager().popupCount(), 2u);
    EXPECT_FALSE(pause->visible());
    // Hidden under another popup the dialog is still open: the guard holds.
    frame.manager().showPopup(std::make_shared<TestPopup>("Over", 400, 300));
    frame.manager().closePopUp();
    EXPECT_TRUE(GameConfig::isExitPopupActive);
    exitDialog()->leftButton()->trigger();
    EXPECT_EQ(frame.manager().topPopup(), pause);
    EXPECT_TRUE(pause->visible());
}

// The services' full-screen pages and dialogs sit over the game; Back acts on the one on top as
// its own close or cancel button does, and the screen beneath never hears it.
TEST_F(KeyboardModelTest, BackUnderAServicePageOrDialogAnswersItAndNeverTheGame) {
    TempDir storage;
    EnvVar storageDir("QUILLMERE_STORAGE_DIR", storage.path().string());
    std::vector<std::string> heard;
    auto note = [&heard](std::string what) { heard.push_back(std::move(what)); };

    LocalBannerNetwork admob;
    IBannerNetwork::Listener adListener;
    adListener.screenDismissed = [&] { note("interstitial dismissed"); };
    admob.setListener(adListener);
    LocalVideoNetwork vungle;
    vungle.init({"key"});
    IVideoNetwork::Listener videoListener;
    videoListener.adViewed = [&](double watched, double length) {
        note("viewed " + std::to_string(static_cast<int>(watched)) + "/" +
             std::to_string(static_cast<int>(length)));
    };
    vungle.setListener(videoListener);
    LocalChartboostNetwork chartboost;
    IChartboostNetwork::Listener moreListener;
    moreListener.moreAppsDismissed = [&](const std::string&) { note("more games dismissed"); };
    chartboost.setListener(moreListener);
    LocalGameServices services;
    services.setResultHandler([&](const GameServiceResult& r) { note(r.type()); });
    LocalSocialExtension social;
    social.setEventHandler([&](const ISocialExtension::Event& e) {
        using K = ISocialExtension::EventKind;
        note(e.kind == K::LoginCancelled    ? "login cancelled"
             : e.kind == K::DialogCancelled ? "feed cancelled"
                                            : "social " + std::to_string(static_cast<int>(e.kind)));
    });
    LocalRatePrompt rate;
    rate.create("com.example", RateModel::texts(), {2, 2, 0, 0});
    IRatePrompt::Listener rateListener;
    rateListener.laterChosen = [&] { note("rate later"); };
    rate.setListener(rateListener);

    struct Case {
        const char* kind;
        std::function<void()> open;
        std::vector<std::string> answer;
    };
    const Case cases[] = {
        {"interstitial",
         [&] {
             admob.loadInterstitial("", "");
             frame.harness.advance(LocalBannerNetwork::LOAD_MS + 20);
             admob.showInterstitial();
         },
         {"interstitial dismissed"}},
        {"rewarded video",
         [&] {
             vungle.displayIncentivizedAd("tag", IVideoNetwork::Orientation::MatchVideo, true);
             frame.harness.advance(3000);
         },
         {"viewed 3/15"}},
        {"more-games page",
         [&] {
             chartboost.cacheMoreApps();
             frame.harness.advance(LocalChartboostNetwork::CACHE_MS + 20);
             chartboost.showMoreApps();
         },
         {"more games dismissed"}},
        {"leaderboard", [&] { services.showLeaderboard("board"); }, {"leaderboardViewDismissed"}},
        {"achievements", [&] { services.showAchievements(); }, {"achievementsViewDismissed"}},
        {"sign-in dialog", [&] { services.signIn(); }, {"signInFailed"}},
        {"facebook login", [&] { social.loginFacebook("email"); }, {"login cancelled"}},
        {"facebook feed",
         [&] {
             social.showFeedDialog({"t", "c", "m", "d", "", ""});
         },
         {"feed cancelled"}},
        {"tweet sheet",
         [&] {
             social.showTweetSheet("hello", [&](ISocialExtension::TweetResult r) {
                 note(r == ISocialExtension::TweetResult::Canceled ? "tweet cancelled" : "tweet other");
             });
         },
         {"tweet cancelled"}},
        {"rate prompt", [&] { rate.showPrompt(RateModel::texts()); }, {"rate later"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.open();
        frame.harness.advance(20);
        heard.clear();
        ASSERT_EQ(CorvexOverlay::layer().numChildren(), 1);
        EXPECT_FALSE(frame.harness.pressKey(BACK));
        frame.harness.advance(20);
        EXPECT_EQ(CorvexOverlay::layer().numChildren(), 0);
        EXPECT_EQ(heard, c.answer);
        EXPECT_EQ(frame.manager().popupCount(), 0u);
        EXPECT_FALSE(GameConfig::isExitPopupActive);
        EXPECT_FALSE(frame.harness.app().exitRequested());
    }

    // Over the exit question too: Back closes the page and leaves the question as it was.
    frame.harness.pressKey(BACK);
    ASSERT_NE(exitDialog(), nullptr);
    services.showLeaderboard("board");
    frame.harness.pressKey(BACK);
    EXPECT_EQ(CorvexOverlay::layer().numChildren(), 0);
    EXPECT_EQ(frame.manager().popupCount(), 1u);
    EXPECT_TRUE(GameConfig::isExitPopupActive);
    exitDialog()->leftButton()->trigger();
    frame.harness.step();

    // A banner covers nothing: Back goes past it to the game.
    admob.showSmartBanner(std::nullopt);
    ASSERT_EQ(CorvexOverlay::layer().numChildren(), 1);
    frame.harness.pressKey(BACK);
    EXPECT_NE(exitDialog(), nullptr);
    EXPECT_EQ(CorvexOverlay::layer().numChildren(), 1);
}

}  // namespace
