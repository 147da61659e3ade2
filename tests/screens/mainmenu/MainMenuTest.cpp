// The main menu on a headless application with the drawn art: its first visit at start-up, later
// visits, the layout, the intro, the service buttons, the colour bursts and its release.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "QuillmereMainFull.h"
#include "controls/IconButton.h"
#include "controls/StateButton.h"
#include "corvex/core/CorvexConfig.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/user/controller/events/UserEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"
#include "screens/mainmenu/controller/BootstrapMainMenu.h"
#include "screens/mainmenu/controller/MainMenuMed.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "screens/popups/pause/model/PopupPauseDataVO.h"
#include "screens/transitions/ScreenTransition.h"
#include "platform/io/TempDir.h"
#include "support/CorvexFakes.h"
#include "support/MenusHarness.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

struct ScreenLog : IAnalyticsModel {
    void logEvent(const AnalyticLogDataVO& d) override { events.push_back(d.category + "/" + d.action); }
    void logScreen(const std::string& name) override { screens.push_back(name); }
    void logError(const std::string&) override {}
    void start() override {}
    std::vector<std::string> events, screens;
};

struct MainMenuTest : ::testing::Test {
    explicit MainMenuTest(int nativeHeight = 1280) : m(720, nativeHeight) {
        m.context->commandMap().execute<BootstrapMainMenu>();
        m.context->mediatorMap().mapView<TestScreen, TestScreenMed>();
        m.inject<ScreenManagerModel>().registerScreens(ScreenList::LEVEL_SELECT_SCREEN, screenClassOf<TestScreen>());
        m.record(ScreenChangeEvent::CHANGE_SCREEN, [](plat::Event& e) {
            auto& c = static_cast<ScreenChangeEvent&>(e);
            return "change " + c.screenName + " " + c.transition;
        });
        for (const std::string* type : {&SoundEvent::PLAY, &SoundEvent::STOP, &SoundEvent::UPDATE_VOLUME})
            m.record(*type, [](plat::Event& e) {
                auto& s = static_cast<SoundEvent&>(e);
                return e.type() + " " + s.soundName() + " " + std::to_string(int(s.volume())) + " " +
                       std::to_string(s.loop());
            });
        m.record("DbEvent_SaveGame", [](plat::Event&) { return std::string("save"); });
        m.record(ScreenPopupEvent::SHOW_POPUP, [](plat::Event& e) {
            auto& p = static_cast<ScreenPopupEvent&>(e);
            auto data = paramAs<PopupPauseDataVO>(p.param());
            return "popup " + p.popupId() + (data && data->openedFromMainMenu ? " fromMenu" : "");
        });
    }
    // A later visit: the assets are in, the menu builds at once and comes in with a cross-fade.
    std::shared_ptr<MainMenuVC> visit() {
        GameConfig::permanentAssetsLoaded = true;
        m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::CROSS_FADE);
        auto menu = m.screen<MainMenuVC>();
        m.harness.advance(1000 + 3300);  // the cross-fade, then the logo and the controls
        return menu;
    }
    void settle() { m.harness.advance(2000); }
    MenusHarness m;
};

std::string play(const std::string& sound, int loop) {
    return "SoundEvent_Play " + sound + " 1 " + std::to_string(loop);
}

}  // namespace

TEST_F(MainMenuTest, FirstVisitWaitsForTheAssetsThenEndsTheStartUp) {
    auto& overlay = m.harness.app().nativeOverlay();
    QuillmereMainFull::QUAD = overlay.add(plat::Texture::solid(8, 8, 0x000000ff, "quad"));
    QuillmereMainFull::STAGE = overlay.add(plat::Texture::solid(8, 8, 0xffffffff, "splash"));
    auto logs = std::make_shared<ScreenLog>();
    AnalyticsManager::instance().registerModel("log", logs);
    APIManager::isInitialized = true;

    m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::INSTANT);
    auto menu = m.screen<MainMenuVC>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(logs->screens, (std::vector<std::string>{"MainMenu"}));
    m.harness.advance(500);
    // Nothing built, nothing shown, the pictures still stand.
    EXPECT_EQ(menu->numChildren(), 0);
    EXPECT_FALSE(menu->visible());
    EXPECT_EQ(overlay.size(), 2u);

    m.events.clear();
    AssetEvent loaded(AssetEvent::PERMANENT_ASSETS_LOADED);
    m.dispatch(loaded);
    GameConfig::permanentAssetsLoaded = true;
    // Shown at once (instant), pictures off the native layer, the star texture set, the theme on.
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(m.manager().displayedScreen(), menu);
    EXPECT_EQ(overlay.size(), 0u);
    EXPECT_EQ(QuillmereMainFull::QUAD, nullptr);
    EXPECT_EQ(QuillmereMainFull::STAGE, nullptr);
    ASSERT_NE(GameConfig::starTexture, nullptr);
    EXPECT_EQ(GameConfig::starTexture->name(), "burst-star");
    EXPECT_EQ(m.events, (std::vector<std::string>{play("sounds/Main_Theme.mp3", 9999)}));

    // The logo drops in; the controls come after the fourth word's shadow (1.3 s).
    const auto& parts = menu->logoParts();
    ASSERT_EQ(parts.size(), 8u);
    m.harness.advance(1250);
    EXPECT_DOUBLE_EQ(menu->fish()->alpha(), 0);
    EXPECT_EQ(menu->colorTimer(), nullptr);
    m.harness.advance(100);
    EXPECT_DOUBLE_EQ(menu->fish()->alpha(), 1);
    ASSERT_NE(menu->colorTimer(), nullptr);
    EXPECT_TRUE(menu->colorTimer()->running());
    EXPECT_DOUBLE_EQ(menu->colorTimer()->delay(), 10000);
    EXPECT_EQ(menu->colorTimer()->repeatCount(), 9999);
    settle();
    EXPECT_DOUBLE_EQ(menu->playButton()->alpha(), 1);
    EXPECT_DOUBLE_EQ(menu->firstRow()->alpha(), 1);
    EXPECT_DOUBLE_EQ(menu->rateText()->alpha(), 1);
    EXPECT_DOUBLE_EQ(menu->secondRow()->alpha(), 1);
    EXPECT_NEAR(menu->fish()->scaleX(), 0.6, 1e-9);
    const double endY[] = {13, 121, 125, 125, 0, 108, 113, 112};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NEAR(parts[i]->y(), endY[i], 1e-6) << i;
        EXPECT_DOUBLE_EQ(parts[i]->alpha(), 1) << i;
    }
    // The theme was started once and never again.
    EXPECT_EQ(m.count(play("sounds/Main_Theme.mp3", 9999)), 1u);
}

TEST_F(MainMenuTest, LaterVisitsBuildAtOnceAndOnlyRestoreTheThemesVolume) {
    GameConfig::permanentAssetsLoaded = true;
    m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::CROSS_FADE);
    auto menu = m.screen<MainMenuVC>();
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(menu->numChildren(), 0);
    // The new menu registers inside the change, before the change's own listeners hear it.
    EXPECT_EQ(m.events, (std::vector<std::string>{"SoundEvent_UpdateVolume sounds/Main_Theme.mp3 1 0",
                                                  "change ScreenList_MainMenu ScreenTransition_CrosFade"}));
    // During the cross-fade only the background shows: the logo waits for its end.
    m.harness.advance(900);
    for (auto& part : menu->logoParts()) EXPECT_DOUBLE_EQ(part->alpha(), 0);
    EXPECT_DOUBLE_EQ(menu->playButton()->alpha(), 0);
    m.harness.advance(100 + 2000);
    EXPECT_DOUBLE_EQ(menu->playButton()->alpha(), 1);
}

TEST_F(MainMenuTest, PlayWithTheIntroWatchedGoesStraightToTheMap) {
    m.inject<UserModel>().setIntroWatched(true);
    auto menu = visit();
    m.events.clear();
    menu->playButton()->trigger();
    EXPECT_EQ(m.events, (std::vector<std::string>{"change ScreenList_LevelSelect ScreenTransition_CrosFade"}));
    EXPECT_FALSE(menu->isIntroRunning());
}

TEST_F(MainMenuTest, TheIntroPlaysOnceAndClosesExactlyOnceWhicheverWayItEnds) {
    struct Way {
        const char* what;
        double skipAfterMs;  // < 0: never skipped
        double runMs;
    };
    for (Way w : {Way{"skipped", 3000, 25000}, Way{"run to its end", -1, 25000},
                  Way{"skipped just before its end", 19990, 5000}}) {
        SCOPED_TRACE(w.what);
        m.inject<UserModel>().setIntroWatched(false);
        auto menu = visit();
        m.events.clear();
        menu->playButton()->trigger();
        ASSERT_TRUE(menu->isIntroRunning());
        EXPECT_EQ(m.events, (std::vector<std::string>{"SoundEvent_Stop sounds/Main_Theme.mp3 1 0",
                                                      play("sounds/Intro.mp3", 0)}));
        // The picture fills the height, scrolls from its left edge and takes no touches.
        auto scroller = menu->introScroller();
        EXPECT_DOUBLE_EQ(scroller->viewHeight(), GameConfig::RESOLUTION.y);
        EXPECT_DOUBLE_EQ(scroller->horizontalScrollPosition(), 0);
        EXPECT_FALSE(scroller->touchable());
        auto skip = menu->skipButton();
        EXPECT_NEAR(skip->y() + skip->height(), scroller->y() + scroller->viewHeight() - 20, 1e-9);
        EXPECT_NEAR(skip->x() + skip->width() / 2, 360, 1e-9);
        // While it runs PLAY and Settings are not heard; the leaderboard and the shares are off.
        m.events.clear();
        menu->playButton()->trigger();
        menu->settingsButton()->trigger();
        EXPECT_TRUE(m.events.empty());
        EXPECT_FALSE(menu->leaderboardButton()->enabled());
        EXPECT_FALSE(menu->facebookButton()->enabled());
        EXPECT_FALSE(menu->twitterButton()->enabled());
        EXPECT_TRUE(menu->moreGamesButton()->enabled());

        if (w.skipAfterMs >= 0) {
            m.harness.advance(w.skipAfterMs);
            EXPECT_GT(scroller->horizontalScrollPosition(), 0);
            skip->trigger();
            skip->trigger();
        }
        m.harness.advance(w.runMs);
        EXPECT_EQ(m.events, (std::vector<std::string>{"save", "change ScreenList_LevelSelect ScreenTransition_CrosFade",
                                                      "SoundEvent_Stop sounds/Intro.mp3 1 0",
                                                      play("sounds/Main_Theme.mp3", 9999)}));
        EXPECT_TRUE(m.inject<UserModel>().isIntroWatched());
        EXPECT_EQ(m.assets->released, (std::vector<std::string>{"QLM_intro"}));
        m.assets->released.clear();
    }
}

TEST_F(MainMenuTest, SettingsOpensThePausePopupInItsSettingsForm) {
    auto menu = visit();
    m.events.clear();
    menu->settingsButton()->trigger();
    EXPECT_EQ(m.events, (std::vector<std::string>{"popup ScreenManagerModel_Popup_PauseGame fromMenu"}));
}

TEST_F(MainMenuTest, ServiceButtonsReachTheLibrary) {
    auto menu = visit();
    // The library started on fakes of its extensions.
    CorvexFakes fakes;
    fakes.install();
    TempDir app;
    std::ofstream(app / "corvexConfig.json") << R"({"games": []})";
    EnvVar appDir("QUILLMERE_APP_DIR", app.path().string());
    EnvVar settings("QUILLMERE_CORVEX_SETTINGS", (app / "none.json").string());
    APIManager::instance().init();
    m.harness.advance(20);
    ASSERT_TRUE(APIManager::isInitialized);
    auto logs = std::make_shared<ScreenLog>();
    AnalyticsManager::instance().registerModel("log", logs);
    auto has = [&fakes](const std::string& prefix) {
        return std::any_of(fakes.calls.begin(), fakes.calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    fakes.calls.clear();

    // More games: the page (cached first when it is not yet), and one analytics event.
    menu->moreGamesButton()->trigger();
    EXPECT_TRUE(has("chartboost showMoreApps") || has("chartboost cacheMoreApps"));
    EXPECT_EQ(logs->events, (std::vector<std::string>{"More_Games/Click"}));

    // The feed post carries the share settings.
    fakes.social->loggedIn = true;
    menu->facebookButton()->trigger();
    auto& social = APIManager::instance().social();
    ASSERT_TRUE(social.tempWallPostData.has_value());
    EXPECT_EQ(social.tempWallPostData->title, "Tolvane! Quillmere!");
    EXPECT_EQ(social.tempWallPostData->message, "Play Now!");
    EXPECT_EQ(social.tempWallPostData->caption, "Check out this awesome game!");
    EXPECT_EQ(social.tempWallPostData->navigateUrlLink, CorvexConfig::FACEBOOK_CLICK_LINK_ANDROID);
    EXPECT_TRUE(has("social feed Tolvane! Quillmere!"));

    menu->twitterButton()->trigger();
    EXPECT_TRUE(has("social tweet Check out this awesome game, it's a real brain teaser! Tolvane! " +
                    CorvexConfig::FACEBOOK_CLICK_LINK_ANDROID));
    CorvexConfig::platform = PlatformList::IOS;
    EXPECT_EQ(MainMenuVC::feedPost().navigateUrlLink, "");
    EXPECT_EQ(MainMenuVC::tweetText(), "");
    CorvexConfig::platform = PlatformList::ANDROID;

    // Signed out, the leaderboard asks for a sign-in and opens only after it.
    GameConfig::willOpenLeaderBoardOnSignIn = false;
    fakes.gameServices->signInAnswer = FakeGameServices::SignIn::Silent;
    menu->leaderboardButton()->trigger();
    EXPECT_TRUE(GameConfig::willOpenLeaderBoardOnSignIn);
    EXPECT_TRUE(has("gameServices signIn"));
    EXPECT_FALSE(has("gameServices showLeaderboard"));
    // Signed in, it opens the board at once.
    fakes.gameServices->signedIn = true;
    menu->leaderboardButton()->trigger();
    EXPECT_TRUE(has("gameServices showLeaderboard " + CorvexConfig::HIGH_SCORE_LEADER_BOARD));

    // The rate text answers a touch that ends over it.
    plat::Rectangle r = menu->rateText()->getBounds(&m.harness.stage());
    m.harness.tap(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_TRUE(has("rate show"));
}

TEST_F(MainMenuTest, RateUsBurstsThroughTheColoursAndTurnsWhiteAgain) {
    auto menu = visit();
    auto& text = *menu->rateText();
    ASSERT_NE(menu->colorTimer(), nullptr);
    EXPECT_EQ(text.color(), 0xFFFFFFu);
    // The timer started 1.3 s into the entry, 2 s before the visit settled; its first tick comes
    // 10 s after its start, and the first step shows green. (Frames of 1/60 s: the entry came on
    // the first frame after the cross-fade's second.)
    m.harness.advance(10000 - 2000);
    EXPECT_EQ(text.color(), 0xFFFFFFu);
    m.harness.advance(34);
    EXPECT_EQ(text.color(), 0x008000u);
    EXPECT_EQ(menu->colorIndex, 1);
    // One step every 0.03 s for half a second, then white.
    m.harness.advance(30);
    EXPECT_EQ(menu->colorIndex, 2);
    m.harness.advance(500);
    EXPECT_EQ(text.color(), 0xFFFFFFu);
    const int stopped = menu->colorIndex;
    m.harness.advance(500);
    EXPECT_EQ(menu->colorIndex, stopped);
    // The next burst goes on from where the last one stopped.
    m.harness.advance(10000 - 1030 - 40);
    EXPECT_EQ(text.color(), 0xFFFFFFu);
    m.harness.advance(34);
    EXPECT_EQ(menu->colorIndex, (stopped + 1) % 4);
    EXPECT_EQ(text.color(), MainMenuVC::colors[(stopped + 1) % 4]);
    m.harness.advance(600);
    EXPECT_EQ(text.color(), 0xFFFFFFu);
}

TEST_F(MainMenuTest, ALeavingMenuIsReleasedAndVisitsLeaveNothingBehind) {
    std::size_t juggled = 0, tweening = 0, pending = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        m.inject<UserModel>().setIntroWatched(true);
        auto menu = visit();
        std::weak_ptr<MainMenuVC> weak = menu;
        std::weak_ptr<plat::Timer> timer = menu->colorTimer();
        std::weak_ptr<plat::MovieClip> fish = menu->fish();
        menu->playButton()->trigger();
        menu.reset();
        m.harness.advance(1100);  // the cross-fade to the map, then the clean-up
        EXPECT_TRUE(weak.expired());
        EXPECT_TRUE(timer.expired());
        EXPECT_TRUE(fish.expired());
        m.harness.advance(100);
        if (round == 0) {
            juggled = plat::Juggler::main().size();
            tweening = plat::TweenEngine::main().activeCount();
            pending = plat::Clock::main().pendingCount();
        } else {
            EXPECT_EQ(plat::Juggler::main().size(), juggled);
            EXPECT_EQ(plat::TweenEngine::main().activeCount(), tweening);
            EXPECT_EQ(plat::Clock::main().pendingCount(), pending);
        }
    }
    EXPECT_EQ(m.context->mediatorMap().mediatorCount(), 1u);  // the map's stand-in
}

TEST_F(MainMenuTest, AProfileNameIsKeptWhicheverScreenShows) {
    // No menu on display: the command mapped at start-up stores and saves it.
    UserEvent rename(UserEvent::UPDATE_NAME, "Ada");
    m.dispatch(rename);
    EXPECT_EQ(m.inject<UserModel>().getUserName(), "Ada");
    EXPECT_EQ(m.events, (std::vector<std::string>{"save"}));
    // With the menu on display it is stored and saved once, not twice.
    visit();
    m.events.clear();
    UserEvent again(UserEvent::UPDATE_NAME, "Grace");
    m.dispatch(again);
    EXPECT_EQ(m.inject<UserModel>().getUserName(), "Grace");
    EXPECT_EQ(m.events, (std::vector<std::string>{"save"}));
}

TEST_F(MainMenuTest, TheDifficultyAnswerStoresTheFlag) {
    auto menu = visit();
    auto* med = static_cast<MainMenuMed*>(m.context->mediatorMap().retrieveMediator(*menu));
    ASSERT_NE(med, nullptr);
    med->onDifficultyAnswer(false);
    EXPECT_FALSE(m.inject<UserModel>().isHard());
    med->onDifficultyAnswer(true);
    EXPECT_TRUE(m.inject<UserModel>().isHard());
}
