/*
 * Starts the whole game on a test harness with a virtual clock and checks what the start-up does,
 * in which order, and what it leaves for later frames. The fixture gives the game a throwaway
 * folder through environment variables and listens to the game context and the library's
 * dispatcher, writing short strings into one shared log. A test typically launches, looks at the
 * state before time has moved, advances the clock so that deferred reads land, then compares the
 * log and the live objects. Much of the state is static, so it is reset before a launch, and the
 * game goes before its harness.
 */
#include <gtest/gtest.h>

#include "platform/text/FontRegistry.h"
#include "screens/circletransition/view/CircleTransitionVC.h"
#include "screens/leveldesign/view/LevelDesignMenuVC.h"
#include "screens/levelselect/view/LevelSelectEditorVC.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "support/PrintedPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Game.h"
#include "GameConfig.h"
#include "GameContext.h"
#include "QuillmereMainFull.h"
#include "Version.h"
#include "controls/StateButton.h"
#include "corvex/ad/VungleModel.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/gameservices/GooglePlayGameServiceModel.h"
#include "corvex/social/Facebook.h"
#include "corvex/sound/SoundManager.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/loader/ConfigDataLoader.h"
#include "modules/level/model/WorldModel.h"
#include "modules/resources/model/AssetModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/controller/events/SaveEvent.h"
#include "modules/user/controller/events/UserEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/testing/Harness.h"
#include "screens/popups/alert/model/PopupAlertDataVO.h"
#include "screens/popups/alert/view/PopupAlertVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "support/CorvexFakes.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

// Entries stand in the order the events were dispatched, so comparing the whole vector also checks
// the order. Tests clear it halfway to leave the start-up's own events out of a later comparison.
std::vector<std::string> g_events;

// Holds one running game and the folder it reads from. SetUp prepares the surroundings but does
// not launch, so a test can still remove a file, change a variable or install fakes first.
struct StartUpTest : ::testing::Test {
    void SetUp() override {
        // The clock, GameConfig and APIManager are static and outlive a test; without these resets
        // a launch would begin with the flags and callbacks of the test before it.
        plat::Clock::main().reset();
        GameConfig::resetForLaunch();
        APIManager::resetForTests();
        g_events.clear();
        hookLog().clear();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the name, so TearDown has to delete the folder for the
        // next one to begin as a first run.
        appDir = std::filesystem::temp_directory_path() / ("qm_startup_" + std::to_string(::getpid()));
        std::filesystem::create_directories(appDir);
        // A configuration with an empty game list is enough for the library to report that it is
        // initialised.
        std::ofstream(appDir / "corvexConfig.json") << R"({"games": []})";
        std::filesystem::copy_file(std::filesystem::path(QM_SOURCE_DIR) / "content/worldDatas.json",
                                   appDir / "worldDatas.json");
        // The variables have to be set before the launch, because the game looks up its folders
        // while it starts.
        setenv("QUILLMERE_APP_DIR", appDir.c_str(), 1);
        // The save and the profile picture stay in the test's own folders.
        setenv("QUILLMERE_STORAGE_DIR", (appDir / "storage").c_str(), 1);
        // The joined path is a temporary, which is fine here: setenv copies the text before the
        // expression ends.
        setenv("QUILLMERE_DOCUMENTS_DIR", (appDir / "documents").c_str(), 1);
        ConfigDataLoader::instance().reset();
        // The library announces itself on its own dispatcher, not on the game context's, so
        // standIns would not hear this event.
        APIManager::dispatcher.addEventListener("apiManagerInitialised",
                                                plat::ListenerKey::named(this, "api"),
                                                [](plat::Event& e) { g_events.push_back(e.type()); });
    }
    void TearDown() override {
        // The document was built on harness->app(), so it has to go while the harness still lives.
        // The static state is reset after both, when no game is left that could write to it.
        doc.reset();
        harness.reset();
        SoundManager::reset();
        APIManager::resetForTests();
        GameConfig::resetForLaunch();
        plat::Clock::main().reset();
        ConfigDataLoader::instance().reset();
        unsetenv("QUILLMERE_APP_DIR");
        unsetenv("QUILLMERE_STORAGE_DIR");
        unsetenv("QUILLMERE_DOCUMENTS_DIR");
        // Comes last, after the game is gone. It takes the storage and documents folders along,
        // since both lie inside appDir.
        std::filesystem::remove_all(appDir);
    }

    // What a test puts into the context before it starts.
    static void standIns(GameContext& ctx) {
        // Adds one logging listener for a type. The inner lambda copies the type and the detail
        // function, because both are gone once record returns while the listener stays. Without a
        // detail function the bare type is logged.
        auto record = [&ctx](const std::string& type, std::function<std::string(plat::Event&)> detail = {}) {
            ctx.eventDispatcher().addEventListener(
                type, plat::ListenerKey::named(&ctx, type),
                [=](plat::Event& e) { g_events.push_back(detail ? detail(e) : e.type()); });
        };
        // The screen and the transition are logged too, so the first menu request reads "change
        // ScreenList_MainMenu ScreenTransition_Instant".
        record(ScreenChangeEvent::CHANGE_SCREEN, [](plat::Event& e) {
            auto& c = static_cast<ScreenChangeEvent&>(e);
            return "change " + c.screenName + " " + c.transition;
        });
        for (const char* t :
             {"DbEvent_LoadGame", "AssetModel_PermanentAssetsLoaded", "UserEvent_AttemptSignIn",
              "UserEvent_UserSignedIn", "UserEvent_UserCanceledSignIn", "UserEvent_AttemptSendHighScore",
              "UserEvent_UpdateName", "ScreenPopupEvent_ShowPopup"})
            record(t);
        // The first word tells whether the pause is switched on, the second whether it came from
        // the app's deactivation: "pause true true" is the entry for an app sent to the
        // background.
        record(PauseEvent::TRIGGER, [](plat::Event& e) {
            auto& p = static_cast<PauseEvent&>(e);
            return std::string("pause ") + (p.isActivated() ? "true" : "false") + " " +
                   (p.triggeredFromDeactivater() ? "true" : "false");
        });
        // A gift of 5 coins is logged as "coins +5".
        record(CoinEvent::ADD, [](plat::Event& e) {
            return "coins +" + std::to_string(static_cast<CoinEvent&>(e).amount());
        });
        record(SaveEvent::FACEBOOK_AVATAR,
               [](plat::Event& e) { return "avatar " + static_cast<SaveEvent&>(e).avatarId; });
    }
    // Builds the harness first, then the game on it; standIns is handed over so that its listeners
    // are in place before the start-up commands run. A failed ASSERT here leaves launch but not
    // the calling test, and doc then stays null.
    void launch(int w = 1080, int h = 1920) {
        plat::testing::Harness::Options options;
        options.width = w;
        options.height = h;
        harness = std::make_unique<plat::testing::Harness>(options);
        ASSERT_TRUE(harness->ok());
        doc = std::make_unique<QuillmereMainFull>(harness->app(), &StartUpTest::standIns);
    }
    // Valid from a launch until doc is reset; a reference kept longer would dangle.
    GameContext& context() { return doc->game()->context(); }
    ScreenManager& manager() { return *context().injector().get<ScreenManagerModel>().manager; }

    std::filesystem::path appDir;
    std::unique_ptr<plat::testing::Harness> harness;
    std::unique_ptr<QuillmereMainFull> doc;
};

// Reads the static table without launching a game. Names are compared exactly, including the
// capital S in "BootStrapSkipLevelPopup" and "BootStrapPausePopup", so adding, renaming or moving
// a step means changing this list as well.
TEST_F(StartUpTest, TheStartUpTableKeepsItsFixedOrder) {
    std::vector<std::string> names;
    for (auto& s : GameContext::startupSteps()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"BootstrapScreenManager",
                                               "BootstrapCircleTransition",
                                               "BootstrapMainMenu",
                                               "BootstrapLevelDesignMenu",
                                               "BootstrapLevel",
                                               "BootstrapSound",
                                               "BootstrapResources",
                                               "BootstrapAlertPopup",
                                               "BootstrapConfirmationPopup",
                                               "BootstrapLanguage",
                                               "BootstrapPipe",
                                               "BootstrapDB",
                                               "BootstrapPlayScreen",
                                               "BootstrapPowerUp",
                                               "BootstrapEndScreen",
                                               "BootStrapSkipLevelPopup",
                                               "BootStrapPausePopup",
                                               "BootstrapLevelStartPopup",
                                               "BootstrapBuyPowerupPopup",
                                               "BootstrapUnlockWorldPopup",
                                               "BootstrapLevelSelectScreen",
                                               "BootstrapUser",
                                               "BootstrapWheelOfFortunePopup",
                                               "BootstrapParticle",
                                               "BootstrapKeyboard",
                                               "BootstrapDifficultyPopup",
                                               "StartUpCMD"}));
}

// Looks at one launch twice: right after the constructor, with the clock still standing, and again
// after 100 ms, when the deferred reads have landed.
TEST_F(StartUpTest, BootstrapsRunInTableOrderThenStartUpWithDeferredCompletions) {
    launch();
    // Every mapped start-up command ran once, in the table's order, StartUpCMD last.
    std::vector<std::string> expected;
    // A table entry without a map function is a name without a command, so it is left out of the
    // expected run.
    for (auto& s : GameContext::startupSteps())
        if (s.map) expected.push_back(s.name);
    EXPECT_EQ(context().executedStartupSteps(), expected);
    EXPECT_EQ(context().executedStartupSteps().back(), "StartUpCMD");
    // Both compiled-in faces are registered: the game's font and the buttons' bold sans.
    EXPECT_TRUE(plat::FontRegistry::main().hasFamily("Toonish"));
    EXPECT_TRUE(plat::FontRegistry::main().hasFamily("Verdana"));
    // After the start-up the root holds the circle overlay, with its mediator.
    auto root = context().contextView();
    // An ASSERT, not an EXPECT, since the loop below dereferences root.
    ASSERT_NE(root, nullptr);
    std::shared_ptr<plat::DisplayObject> overlay;
    for (auto& c : root->children())
        if (dynamic_cast<CircleTransitionVC*>(c.get())) overlay = c;
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(context().mediatorMap().hasMediatorForView(*overlay));

    // Inside the start-up: the menu request, the asset load, the save load; nothing has
    // completed yet, even though every read is local.
    EXPECT_EQ(g_events, (std::vector<std::string>{"change ScreenList_MainMenu ScreenTransition_Instant",
                                                  "DbEvent_LoadGame"}));
    // The save was applied (a first run), the level file asked for but not yet read.
    WorldModel& worlds = context().injector().get<WorldModel>();
    // Empty worlds at this point show that the level file is not read inside the start-up itself;
    // the same record is checked again after the clock has moved.
    EXPECT_TRUE(worlds.worldModelData()->allWorlds.empty());
    EXPECT_NE(context().injector().get<AssetModel>().assetManager("PermanentAssetManager"), nullptr);
    EXPECT_FALSE(APIManager::isInitialized);
    EXPECT_FALSE(GameConfig::permanentAssetsLoaded);
    ASSERT_TRUE(GameConfig::dispatcher);
    // The pointer is kept for the second half, which checks that this very menu object is the one
    // displayed in the end.
    auto menu = std::dynamic_pointer_cast<MainMenuVC>(manager().currentScreen());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->visible());  // added hidden, waiting for its content
    EXPECT_EQ(menu->numChildren(), 0);
    EXPECT_TRUE(harness->app().nativeOverlay().contains(QuillmereMainFull::STAGE));

    // The handlers of the assets-loaded event still see the flag down.
    bool flagInHandler = true;
    // The flag variable starts as true, so finding it false later proves two things: the listener
    // ran, and GameConfig's flag was still down at that moment.
    context().eventDispatcher().addEventListener(
        "AssetModel_PermanentAssetsLoaded", plat::ListenerKey::named(this, "flag"),
        [&](plat::Event&) { flagInHandler = GameConfig::permanentAssetsLoaded; });

    harness->advance(100);
    // The library read its configuration on a later frame and announced its start; the game
    // then asked for a sign-in. The assets came in on a later frame too (in either order).
    EXPECT_TRUE(APIManager::isInitialized);
    // The first two entries were compared before the clock moved, so the copy begins at index 2.
    // Sorting it makes the check independent of whether the assets or the configuration came in
    // first.
    std::vector<std::string> later(g_events.begin() + 2, g_events.end());
    std::sort(later.begin(), later.end());
    // Capitals sort before small letters, which puts "apiManagerInitialised" last although it was
    // dispatched before the sign-in request.
    EXPECT_EQ(later, (std::vector<std::string>{"AssetModel_PermanentAssetsLoaded", "UserEvent_AttemptSignIn",
                                               "apiManagerInitialised"}));
    // The sorted copy has lost the order, so the neighbours are looked up in g_events itself: the
    // sign-in request must be the entry right after the library's announcement.
    auto api = std::find(g_events.begin(), g_events.end(), "apiManagerInitialised");
    EXPECT_EQ(*(api + 1), "UserEvent_AttemptSignIn");
    EXPECT_FALSE(flagInHandler);
    EXPECT_TRUE(GameConfig::permanentAssetsLoaded);
    // The menu built its content at once and came in without a transition; the start-up
    // pictures are gone and the star texture is set.
    EXPECT_TRUE(menu->visible());
    EXPECT_DOUBLE_EQ(menu->alpha(), 1);
    EXPECT_NE(menu->playButton(), nullptr);
    EXPECT_EQ(manager().displayedScreen(), menu);
    EXPECT_EQ(harness->app().nativeOverlay().size(), 0u);
    // QUAD and STAGE are static pointers to the start-up pictures, so they have to be null again
    // once the overlay is empty.
    EXPECT_EQ(QuillmereMainFull::QUAD, nullptr);
    EXPECT_EQ(QuillmereMainFull::STAGE, nullptr);
    EXPECT_NE(GameConfig::starTexture, nullptr);
    // The level file's read landed after the save load, and was taken over on this first run.
    EXPECT_FALSE(worlds.worldModelData()->allWorlds.empty());
}

TEST_F(StartUpTest, WithoutTheLibrarysConfigurationNothingIsAnnounced) {
    // SetUp has already written the file; it is taken away before the launch so that the library's
    // read fails.
    std::filesystem::remove(appDir / "corvexConfig.json");
    // The capture has to exist before the launch to catch lines logged during it.
    plat::Log::Capture log;
    launch();
    plat::Clock::main().advance(100);
    EXPECT_FALSE(APIManager::isInitialized);
    EXPECT_TRUE(log.contains("not success"));
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "UserEvent_AttemptSignIn"), 0);
}

TEST_F(StartUpTest, WithoutAContentFolderTheFirstLineSaysSoAndWhere) {
    const std::string gone = (appDir / "not-here").string();
    // Points the game at a folder that is never created. TearDown unsets the variable, so the
    // change does not reach the next test.
    setenv("QUILLMERE_APP_DIR", gone.c_str(), 1);
    plat::Log::Capture log;
    launch();
    // 30 steps of 16 ms are 480 ms of virtual time, cut into frames so that the deferred reads get
    // their turn to fail and log.
    for (int i = 0; i < 30; ++i) plat::Clock::main().advance(16);
    const std::string plain = "StartUpCMD: the content folder is missing: looked for " + gone +
                              " (from QUILLMERE_APP_DIR); no textures, sounds or levels can be read";
    ASSERT_TRUE(log.contains(plain)) << ::testing::PrintToString(log.lines());
    // It comes before the missing files are reported one by one.
    const auto& lines = log.lines();
    // Both iterators point into the same vector of lines, so the smaller one was logged earlier.
    // The first search wants the whole line, the second just a part of it.
    const auto first = std::find(lines.begin(), lines.end(), plain);
    const auto missing = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("worldJsonLoadError") != std::string::npos;
    });
    EXPECT_LT(first, missing);
    EXPECT_TRUE(log.contains("AssetModel: no texture of PermanentAssetManager loaded"));
}

// The design is 720 wide on every screen and its height is 720 * h / w: 1080 x 1920 gives 1280,
// 768 x 1024 gives 960 and 1200 x 700 gives 420. The viewport keeps the window's real pixels.
TEST_F(StartUpTest, DesignHeightFollowsTheScreenAndTheViewportOnlyScales) {
    struct Screen {
        int w, h;
        double designHeight;
    };
    // A wide window gets a wide design: 420 high, so the play screen takes its left-column layout.
    for (Screen s :
         {Screen{1080, 1920, 1280}, Screen{768, 1024, 960}, Screen{720, 1280, 1280}, Screen{1200, 700, 420}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        // SetUp ran once for the whole loop, so the resets between launches are repeated here.
        GameConfig::resetForLaunch();
        APIManager::resetForTests();
        launch(s.w, s.h);
        EXPECT_DOUBLE_EQ(GameConfig::RESOLUTION.x, 720);
        EXPECT_DOUBLE_EQ(GameConfig::RESOLUTION.y, s.designHeight);
        EXPECT_DOUBLE_EQ(harness->stage().stageHeight(), s.designHeight);
        EXPECT_EQ(harness->app().viewport(), (plat::Rectangle{0, 0, double(s.w), double(s.h)}));
        // The start-up pictures: the backdrop over the whole screen, the splash centred.
        ASSERT_TRUE(QuillmereMainFull::QUAD && QuillmereMainFull::STAGE);
        EXPECT_EQ(QuillmereMainFull::QUAD->bounds(), (plat::Rectangle{0, 0, double(s.w), double(s.h)}));
        const plat::NativeBitmap& splash = *QuillmereMainFull::STAGE;
        // The middle of the splash must meet the middle of the window: on a 1080 x 1920 window
        // that is 540 across and 960 down.
        EXPECT_DOUBLE_EQ(splash.x() + splash.width() / 2, s.w / 2.0);
        EXPECT_DOUBLE_EQ(splash.y() + splash.height() / 2, s.h / 2.0);
        // The width equals the texture's own on each of the four windows, so the splash is drawn
        // unscaled.
        EXPECT_DOUBLE_EQ(splash.width(), splash.texture()->width());
        EXPECT_TRUE(harness->app().nativeOverlay().contains(QuillmereMainFull::STAGE));
        // The same order as in TearDown, game before harness, so that the next pass starts with
        // neither.
        doc.reset();
        harness.reset();
    }
}

TEST_F(StartUpTest, LibraryCallbacksAreInstalledAndRaiseGameEvents) {
    launch();
    plat::Clock::main().advance(100);
    // Drops the start-up's entries, so the comparison below sees what the two callbacks raise and
    // nothing else.
    g_events.clear();
    // Calling an empty std::function throws, so the test stops here if the start-up did not
    // install it.
    ASSERT_TRUE(VungleModel::rewardFunction);
    VungleModel::rewardFunction();
    EXPECT_EQ(GameConfig::watchedVideoCountPerSession, 1u);
    ASSERT_TRUE(Facebook::profileCallBack);
    Facebook::profileCallBack(FacebookProfile{"Ada", "1234"});
    // The first two entries come from the video reward, the last two from the profile: its name
    // goes out as an update and its id "1234" as the avatar to save.
    EXPECT_EQ(g_events, (std::vector<std::string>{"coins +5", "ScreenPopupEvent_ShowPopup",
                                                  "UserEvent_UpdateName", "avatar 1234"}));
    auto alert = std::dynamic_pointer_cast<PopupAlertVC>(manager().topPopup());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->data()->header, "Congrats!");
    EXPECT_EQ(alert->data()->alert, "5 coins added!");
    EXPECT_FALSE(alert->data()->callback);
}

TEST_F(StartUpTest, SignInAndScoreNoticesFollowTheLeaderboardFlag) {
    CorvexFakes fakes;
    // The fakes go in before the launch, so that the start-up already meets them instead of the
    // real services.
    fakes.install();
    launch();
    plat::Clock::main().advance(100);
    ASSERT_NE(fakes.gameServices, nullptr);
    fakes.gameServices->signedIn = true;
    // Plays the game service's part: an event with nothing but its type, sent through the
    // library's dispatcher, where the game listens.
    auto notice = [](const std::string& type) {
        plat::Event e(type);
        APIManager::dispatcher.dispatchEvent(e);
    };
    // Counts over the whole test, as fakes.calls is not cleared. An unchanged 1 further down
    // therefore means that no further leaderboard was opened.
    auto leaderboards = [&] {
        return std::count(fakes.calls.begin(), fakes.calls.end(),
                          "gameServices showLeaderboard QMHighScoreTotal01");
    };
    g_events.clear();
    notice(GooglePlayGameServiceModel::USER_SIGNED_IN);
    notice(GooglePlayGameServiceModel::SCORE_SUBMITTED);
    notice(GooglePlayGameServiceModel::USER_CANCELED_SIGN_IN);
    // With the flag down, signing in and cancelling are passed on as game events, while the
    // submitted score raises no recorded event and opens nothing.
    EXPECT_EQ(g_events, (std::vector<std::string>{"UserEvent_UserSignedIn", "UserEvent_UserCanceledSignIn"}));
    EXPECT_EQ(leaderboards(), 0);

    // A leaderboard button asked while signed out.
    GameConfig::willOpenLeaderBoardOnSignIn = true;
    g_events.clear();
    notice(GooglePlayGameServiceModel::USER_SIGNED_IN);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"UserEvent_UserSignedIn", "UserEvent_AttemptSendHighScore"}));
    // Signing in merely sends the score. The flag has to survive until the submission is
    // confirmed, because that notice is what opens the leaderboard.
    EXPECT_TRUE(GameConfig::willOpenLeaderBoardOnSignIn);
    notice(GooglePlayGameServiceModel::SCORE_SUBMITTED);
    EXPECT_EQ(leaderboards(), 1);
    EXPECT_FALSE(GameConfig::willOpenLeaderBoardOnSignIn);
    // The flag was used up by the first confirmation, so a second one must not open the
    // leaderboard again.
    notice(GooglePlayGameServiceModel::SCORE_SUBMITTED);
    EXPECT_EQ(leaderboards(), 1);

    // A submission that fails drops the leaderboard it was meant to open.
    GameConfig::willOpenLeaderBoardOnSignIn = true;
    notice(GooglePlayGameServiceModel::SCORE_SUBMIT_FAILED);
    EXPECT_FALSE(GameConfig::willOpenLeaderBoardOnSignIn);
    notice(GooglePlayGameServiceModel::SCORE_SUBMITTED);
    EXPECT_EQ(leaderboards(), 1);
}

// Coming back to the app restores the sound but leaves the level paused, so the single pause entry
// is still the whole log after the activation.
TEST_F(StartUpTest, DeactivationMutesAndPausesActivationOnlyUnmutes) {
    launch();
    EXPECT_TRUE(harness->app().keepAwake());
    g_events.clear();
    harness->app().dispatchEventWith(plat::Application::DEACTIVATE);
    EXPECT_TRUE(SoundManager::instance().isMute());
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause true true"}));
    harness->app().dispatchEventWith(plat::Application::ACTIVATE);
    EXPECT_FALSE(SoundManager::instance().isMute());
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause true true"}));

    // Before the start-up installed the dispatcher, a deactivation only mutes.
    GameConfig::dispatcher = nullptr;
    g_events.clear();
    harness->app().dispatchEventWith(plat::Application::DEACTIVATE);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(SoundManager::instance().isMute());
}

// Stands in for the save store: closed when the context goes.
struct StandInSaveStore {
    // Counts the living stores. It is static because the test has no pointer to the one inside the
    // context and can tell that it closed from this number alone.
    static inline int open = 0;
    StandInSaveStore() { ++open; }
    ~StandInSaveStore() { --open; }
};

TEST_F(StartUpTest, YesOnExitEndsTheFrameLoopAndClosesTheContext) {
    StandInSaveStore::open = 0;
    plat::testing::Harness::Options options;
    harness = std::make_unique<plat::testing::Harness>(options);
    // Does not use launch, because the context needs one more object. Asking the injector for the
    // store creates it there, and it then lives as long as the context does.
    doc = std::make_unique<QuillmereMainFull>(harness->app(), [](GameContext& ctx) {
        standIns(ctx);
        ctx.injector().get<StandInSaveStore>();
    });
    harness->advance(100);  // the permanent assets are in
    ASSERT_TRUE(GameConfig::permanentAssetsLoaded);
    // The first run's sign-in question is over the menu: Back answers it first.
    ASSERT_EQ(CorvexOverlay::layer().numChildren(), 1);
    EXPECT_FALSE(harness->pressKey(plat::KeyboardEvent::BACK));
    EXPECT_EQ(CorvexOverlay::layer().numChildren(), 0);
    EXPECT_EQ(manager().topPopup(), nullptr);
    // With the sign-in question out of the way, this second Back reaches the menu, which asks for
    // confirmation instead of leaving at once.
    EXPECT_FALSE(harness->pressKey(plat::KeyboardEvent::BACK));
    auto dialog = std::dynamic_pointer_cast<PopupConfirmationVC>(manager().topPopup());
    ASSERT_NE(dialog, nullptr);
    dialog->rightButton()->trigger();
    ASSERT_TRUE(harness->app().exitRequested());
    // The loop stops at once; the game then closes before the window.
    EXPECT_EQ(harness->app().run(), 0);
    // Still 1 after run has returned: leaving the frame loop does not close the context,
    // destroying the document does.
    EXPECT_EQ(StandInSaveStore::open, 1);
    doc.reset();
    EXPECT_EQ(StandInSaveStore::open, 0);

    // Nothing was lost: the next launch reads this run's save (its start counter went up once).
    harness.reset();
    // A second launch inside one test. The static state is reset by hand, but appDir stays, so the
    // save written by the first game is there to be read.
    GameConfig::resetForLaunch();
    APIManager::resetForTests();
    harness = std::make_unique<plat::testing::Harness>(options);
    doc = std::make_unique<QuillmereMainFull>(harness->app(), &StartUpTest::standIns);
    // The first launch counted 1 and this one makes it 2, which it can do just by having read the
    // earlier save.
    EXPECT_EQ(context().injector().get<UserModel>().sessionCounter(), 2);
}

TEST_F(StartUpTest, TheEditorsAreReachedByTheirNamesOnly) {
    launch();
    harness->advance(100);
    auto& screens = context().injector().get<ScreenManagerModel>();
    ASSERT_TRUE(screens.isRegistered(ScreenList::LEVEL_DESIGN_MENU));
    ASSERT_TRUE(screens.isRegistered(ScreenList::LEVEL_SELECT_EDITOR));
    // Opens a screen the way the game does, with a change event on the context. The instant
    // transition and 100 ms of clock are enough for the new screen to be current when it is
    // returned.
    auto openByName = [&](const std::string& name) {
        ScreenChangeEvent open(ScreenChangeEvent::CHANGE_SCREEN, name, "ScreenTransition_Instant");
        context().dispatch(open);
        harness->advance(100);
        return manager().currentScreen();
    };

    // The map editor opens on the shipped map path; leaving unchanged stores the same path.
    WorldModel& worlds = context().injector().get<WorldModel>();
    // Holds on to the original record, so it can still be compared after the editor has put
    // another one in its place.
    const auto shipped = worlds.getLevelSelect();
    ASSERT_NE(shipped, nullptr);
    auto mapEditor =
        std::dynamic_pointer_cast<LevelSelectEditorVC>(openByName(ScreenList::LEVEL_SELECT_EDITOR));
    ASSERT_NE(mapEditor, nullptr);
    mapEditor->backButton()->trigger();
    // The way back is given 1500 ms, far more than opening took, so that the menu is current and
    // the editor has left the stage when both are checked.
    harness->advance(1500);
    const auto stored = worlds.getLevelSelect();
    // A different pointer proves that leaving did store something; the loop below then shows that
    // the new record has the same contents.
    ASSERT_NE(stored, shipped);
    // Stops the test on different lengths, since the loop uses one index for both lists.
    ASSERT_EQ(stored->sortedPipes.size(), shipped->sortedPipes.size());
    for (std::size_t p = 0; p < stored->sortedPipes.size(); ++p)
        EXPECT_EQ(qmtest::printedFields(*stored->sortedPipes[p]),
                  qmtest::printedFields(*shipped->sortedPipes[p]))
            << "position " << p;
    EXPECT_NE(std::dynamic_pointer_cast<MainMenuVC>(manager().currentScreen()), nullptr);
    EXPECT_FALSE(mapEditor->onStage());

    auto design = std::dynamic_pointer_cast<LevelDesignMenuVC>(openByName(ScreenList::LEVEL_DESIGN_MENU));
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(GameConfig::isEditorMode);
    // The shipped file's first level of world 1 stands on the board.
    int pieces = 0;
    // A null cell is an empty place; comparing with nullptr adds 1 for an occupied one and 0
    // otherwise.
    for (const auto& row : design->tileHolder())
        for (const auto& cell : row) pieces += cell != nullptr;
    EXPECT_GT(pieces, 0);
    design->button("Close")->trigger();
    harness->advance(1500);
    EXPECT_NE(std::dynamic_pointer_cast<MainMenuVC>(manager().currentScreen()), nullptr);
    EXPECT_FALSE(design->onStage());
}

TEST_F(StartUpTest, VersionComesFromTheBuild) {
    // QM_VERSION is a macro, so the expected text is fixed when the test is compiled and need not
    // be changed here for a new version.
    EXPECT_EQ(Version::GET(), QM_VERSION);
}

}  // namespace
