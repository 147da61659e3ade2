#include <gtest/gtest.h>

#include "GameConfig.h"
#include "corvex/core/APIManager.h"
#include "modules/screenmanager/controller/BootstrapScreenManager.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/screenmanager/view/ISavableScreen.h"
#include "platform/core/Log.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

struct MenuScreen : TestScreen {
    MenuScreen() : TestScreen("Menu") {}
};
struct OtherMenuScreen : TestScreen {
    OtherMenuScreen() : TestScreen("OtherMenu") {}
};
struct PlayScreen : TestScreen {
    PlayScreen() : TestScreen("Play", true) {}
};
struct SavableScreen : TestScreen, ISavableScreen {
    SavableScreen() : TestScreen("Savable") {}
};

struct ScreenRegistryTest : ::testing::Test {
    void SetUp() override {
        GameConfig::resetForLaunch();
        APIManager::resetForTests();
        context.setContextView(harness.root);
        context.mediatorMap().mapView<MenuScreen, TestScreenMed>();
        context.mediatorMap().mapView<PlayScreen, TestScreenMed>();
        context.commandMap().execute<BootstrapScreenManager>();
        model().manager->setDisplay(harness.root);
    }
    void TearDown() override { APIManager::resetForTests(); }
    ScreenManagerModel& model() { return context.injector().get<ScreenManagerModel>(); }
    void registerScreen(const std::string& name, ScreenClass c) {
        ScreenRegisterEvent e(ScreenRegisterEvent::SCREEN_REGISTER, name, std::move(c));
        context.dispatch(e);
    }
    void change(const std::string& name, const std::string& transition = ScreenTransition::INSTANT,
                std::any param = {}) {
        ScreenChangeEvent e(ScreenChangeEvent::CHANGE_SCREEN, name, transition, std::move(param));
        context.dispatch(e);
    }
    std::shared_ptr<TestScreen> current() {
        return std::dynamic_pointer_cast<TestScreen>(model().manager->currentScreen());
    }

    StageHarness harness;
    plat::Context context;
};

TEST_F(ScreenRegistryTest, RegistrationByEventAndALaterOneReplaces) {
    registerScreen(ScreenList::MAIN_MENU, screenClassOf<MenuScreen>());
    registerScreen(ScreenList::MAIN_MENU, screenClassOf<OtherMenuScreen>());
    change(ScreenList::MAIN_MENU);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->name, "OtherMenu");
}

TEST_F(ScreenRegistryTest, EveryChangeMakesANewInstanceAndHandsTheParameterOver) {
    registerScreen(ScreenList::PLAY_SCREEN, screenClassOf<PlayScreen>());
    auto record = std::make_shared<std::string>("world 1");
    change(ScreenList::PLAY_SCREEN, ScreenTransition::INSTANT, record);
    auto first = current();
    change(ScreenList::PLAY_SCREEN);
    auto second = current();
    EXPECT_NE(first, second);
    EXPECT_EQ(paramAs<std::string>(first->_paramObjectBase), record);
    EXPECT_EQ(model().screenModelData().currentScreen, ScreenList::PLAY_SCREEN);
    EXPECT_EQ(model().screenModelData().prevScreen, ScreenList::PLAY_SCREEN);
}

TEST_F(ScreenRegistryTest, ARequestWithoutTransitionFadesAndTheScreenTakesOneSecond) {
    ScreenChangeEvent e(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU);
    EXPECT_EQ(e.transition, ScreenTransition::FADE);
    registerScreen(ScreenList::MAIN_MENU, screenClassOf<MenuScreen>());
    registerScreen(ScreenList::PLAY_SCREEN, screenClassOf<PlayScreen>());
    change(ScreenList::MAIN_MENU);
    ScreenChangeEvent play(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::PLAY_SCREEN);
    context.dispatch(play);
    harness.run(990);
    EXPECT_EQ(model().manager->transitionCount(), 1);
    harness.run(30);
    EXPECT_EQ(model().manager->transitionCount(), 0);
}

TEST_F(ScreenRegistryTest, UnregisteredNameIsLoggedAndIgnoredAfterTheTopPopupClosed) {
    registerScreen(ScreenList::MAIN_MENU, screenClassOf<MenuScreen>());
    change(ScreenList::MAIN_MENU);
    auto& manager = *model().manager;
    manager.showPopup(std::make_shared<TestPopup>("P1", 400, 300));
    manager.showPopup(std::make_shared<TestPopup>("P2", 400, 300));
    APIManager::isInitialized = true;
    auto analytics = AnalyticsRecorder::install();
    plat::Log::Capture log;
    EXPECT_NO_THROW(change(ScreenList::END_SCREEN));
    EXPECT_TRUE(log.contains("There is no Screen Registered as : ScreenList_EndScreen"));
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(current()->name, "Menu");
    EXPECT_EQ(manager.popupCount(), 1u);
}

TEST_F(ScreenRegistryTest, AScreenChangeClosesOnlyTheTopPopup) {
    registerScreen(ScreenList::MAIN_MENU, screenClassOf<MenuScreen>());
    auto& manager = *model().manager;
    change(ScreenList::MAIN_MENU);  // nothing open: the close request changes nothing
    EXPECT_EQ(manager.popupCount(), 0u);
    manager.showPopup(std::make_shared<TestPopup>("Pause", 400, 300));
    manager.showPopup(std::make_shared<TestPopup>("Confirm", 400, 300));
    change(ScreenList::MAIN_MENU);
    ASSERT_EQ(manager.popupCount(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<TestPopup>(manager.topPopup())->name, "Pause");
    EXPECT_TRUE(manager.topPopup()->visible());
}

TEST_F(ScreenRegistryTest, ChangesAndPopupsAreLoggedToAnalyticsOnceTheLibraryRuns) {
    registerScreen(ScreenList::PLAY_SCREEN, screenClassOf<PlayScreen>());
    auto analytics = AnalyticsRecorder::install();
    change(ScreenList::PLAY_SCREEN);  // before the library started: dropped
    EXPECT_TRUE(analytics->events.empty());
    APIManager::isInitialized = true;
    change(ScreenList::PLAY_SCREEN);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"Screen/PlayScreen/1/PlayScreen"}));
}

TEST_F(ScreenRegistryTest, SavableScreenIsNoted) {
    registerScreen("Savable", screenClassOf<SavableScreen>());
    registerScreen(ScreenList::MAIN_MENU, screenClassOf<MenuScreen>());
    change("Savable");
    EXPECT_EQ(model().screenModelData().savedScreenBeforeGameClosed, "Savable");
    change(ScreenList::MAIN_MENU);
    EXPECT_EQ(model().screenModelData().savedScreenBeforeGameClosed, "");
    EXPECT_EQ(model().screenModelData().prevScreen, "Savable");
}

TEST_F(ScreenRegistryTest, UnknownPopupIsLoggedAndIgnoredAndRequestsBeforeTheAssetsAreDropped) {
    plat::Log::Capture log;
    ScreenPopupEvent unknown(ScreenPopupEvent::SHOW_POPUP, "ScreenManagerModel_Popup_Nothing");
    context.dispatch(unknown);
    EXPECT_FALSE(log.contains("There is no Popup Registered as"));  // dropped first: assets not loaded
    GameConfig::permanentAssetsLoaded = true;
    EXPECT_NO_THROW(context.dispatch(unknown));
    EXPECT_TRUE(log.contains("There is no Popup Registered as : ScreenManagerModel_Popup_Nothing"));
    EXPECT_EQ(model().manager->popupCount(), 0u);
}

}  // namespace
