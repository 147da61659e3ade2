/*
 * Opens the pause popup, presses its buttons and checks what it shows, which events follow and
 * what is left once it is gone. Some tests use a bare LevelRoadFixture, where the record picks the
 * main-menu or the in-level variant; the others use PausedLevel, which starts and pauses a level
 * first. The fixture records the events raised, so a test clears that list before the press it
 * studies, then compares names and order and reads the manager, engine and models back.
 */
#include <gtest/gtest.h>

#include "controls/IconButton.h"
#include "controls/StateButton.h"
#include "controls/ToggleButton.h"
#include "modules/db/controller/BootstrapDB.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/sound/model/SoundModel.h"
#include "platform/io/TempDir.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "screens/popups/pause/view/PopupPauseVC.h"
#include "support/LevelRoadFixture.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qm::test;
using Strings = std::vector<std::string>;

namespace {

// Prefixes handed to eventsOf: an entry such as ScreenPopupEvent lets ScreenPopupEvent_ClosePopup
// through. The result keeps the order in which events were raised, not the order of this list.
const Strings kFlow = {"GameEvent_LevelQuit", "ScreenPopupEvent", "ScreenChangeEvent",
                       "PauseEvent",          "SoundEvent",       "DbEvent"};

std::shared_ptr<PopupPauseDataVO> pauseRecord(bool fromMenu) {
    auto r = std::make_shared<PopupPauseDataVO>();
    r->openedFromMainMenu = fromMenu;
    return r;
}

// A level paused by its pause button, with the pause popup over it.
struct PausedLevel : LevelRoadFixture {
    // The order matters: world and screens first, then the level, the pause and the popup.
    // Clearing the events last means a test sees just what it causes itself.
    PausedLevel() {
        makeWorlds({3});
        context.mediatorMap().mapView<qmtest::TestScreen, qmtest::TestScreenMed>();
        auto& model = context.injector().get<ScreenManagerModel>();
        // Leaving the level changes to one of these two screens, so each needs a factory. The
        // lambda copies the name because it may run after the loop variable is gone.
        for (const std::string& name : {ScreenList::MAIN_MENU, ScreenList::LEVEL_SELECT_SCREEN})
            model.registerScreens(name, [name] { return std::make_shared<qmtest::TestScreen>(name); });
        startLevel(0, 0);
        PauseEvent pause(PauseEvent::TRIGGER, true);
        dispatch(pause);
        showPopup(ScreenManagerModel::PAUSE, pauseRecord(false));
        popup = top<PopupPauseVC>();
        run(800);
        events.clear();
    }
    std::shared_ptr<PopupPauseVC> popup;
};

}  // namespace

TEST(PausePopup, InALevelAndFromTheMainMenu) {
    for (bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "main menu" : "level");
        LevelRoadFixture f;
        f.showPopup(ScreenManagerModel::PAUSE, pauseRecord(fromMenu));
        auto popup = f.top<PopupPauseVC>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->heading()->text(), fromMenu ? "Settings" : "Paused");
        EXPECT_EQ(popup->homeButton() == nullptr, fromMenu);
        EXPECT_EQ(popup->levelsButton() == nullptr, fromMenu);
        // The panel ends a fixed margin below its lowest control: 70 under the music toggle from
        // the main menu, 55 under the home button in a level.
        const double bottom = fromMenu ? popup->musicToggle()->y() + popup->musicToggle()->height() + 70
                                       : popup->homeButton()->y() + popup->homeButton()->height() + 55;
        EXPECT_NEAR(popup->panel()->height(), bottom, 1e-6);
        if (!fromMenu) {
            // The row spans the toggles: home at their left edge, the map at their right.
            EXPECT_NEAR(popup->homeButton()->x(), popup->musicToggle()->x(), 1e-6);
            EXPECT_NEAR(popup->levelsButton()->x() + popup->levelsButton()->width(),
                        popup->musicToggle()->x() + popup->musicToggle()->width(), 1e-6);
        }
        f.events.clear();
        popup->closeButton()->trigger();
        // From the main menu no level is held, so the close must not raise the event that lifts a
        // pause.
        EXPECT_EQ(f.eventsOf(kFlow),
                  fromMenu ? (Strings{"ScreenPopupEvent_ClosePopup"})
                           : (Strings{"ScreenPopupEvent_ClosePopup", "PauseEvent_Trigger false"}));
        EXPECT_EQ(f.manager().popupCount(), 0u);
    }
}

TEST(PausePopup, ClosingResumesThePausedLevelAndTheFishLoopsWhileShown) {
    PausedLevel f;
    ASSERT_TRUE(f.engine().isPaused());
    const auto* fish = f.popup->fish();
    ASSERT_NE(fish, nullptr);
    EXPECT_LE(fish->clip()->currentFrame(), 59);
    f.run(2950);  // one idle run later it has started again
    EXPECT_LE(fish->clip()->currentFrame(), 59);
    // A frame number alone could belong to a clip that has stopped, so the tween is checked as
    // well.
    EXPECT_TRUE(plat::TweenEngine::main().isTweening(fish->clip().get()));
    f.popup->closeButton()->trigger();
    EXPECT_FALSE(f.engine().isPaused());
    EXPECT_FALSE(GameConfig::isGamePaused);
    // The tween engine is shared, so a loop left in it would go on after the popup has closed.
    EXPECT_FALSE(plat::TweenEngine::main().isTweening(fish->clip().get()));
}

TEST(PausePopup, TogglesOpenInTheStoredStatesAndEachPressSaves) {
    LevelRoadFixture f;
    // Set before the popup opens, since the toggles take their state from the model at that point.
    // Sound keeps its default of 1, so the two toggles start out different.
    f.context.injector().get<SoundModel>().data()->musicVolume = 0;
    f.showPopup(ScreenManagerModel::PAUSE, pauseRecord(false));
    auto popup = f.top<PopupPauseVC>();
    EXPECT_EQ(popup->soundToggle()->volume(), 1u);
    EXPECT_EQ(popup->musicToggle()->volume(), 0u);
    f.events.clear();
    // Sound goes 1, 0, 1 and music 0, 1. Each press must raise its volume event before the save,
    // so that the save holds the new value.
    popup->soundToggle()->trigger();
    popup->soundToggle()->trigger();
    popup->musicToggle()->trigger();
    EXPECT_EQ(f.eventsOf(kFlow),
              (Strings{"SoundEvent_SfxVolume 0", "DbEvent_SaveGame", "SoundEvent_SfxVolume 1",
                       "DbEvent_SaveGame", "SoundEvent_MusicVolume 1", "DbEvent_SaveGame"}));
    EXPECT_EQ(f.context.injector().get<SoundModel>().data()->sfxVolume, 1u);
    EXPECT_EQ(f.context.injector().get<SoundModel>().data()->musicVolume, 1u);
}

// Switched off in one run, off at the next opening after a restart.
TEST(PausePopup, TogglesPersistThroughASaveRoundTrip) {
    TempDir storage;
    // Declared outside the loop so that both launches use the same directory; the second can then
    // find what the first saved.
    EnvVar dir("QUILLMERE_STORAGE_DIR", storage.path().string());
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        LevelRoadFixture f;
        // The database commands must be in place before the load is dispatched, and the load must
        // be over before the popup opens and reads the volumes.
        f.context.commandMap().execute<BootstrapDB>();
        DbEvent load(DbEvent::LOAD_GAME);
        f.dispatch(load);
        f.showPopup(ScreenManagerModel::PAUSE, pauseRecord(true));
        auto popup = f.top<PopupPauseVC>();
        if (launch == 0) {
            EXPECT_EQ(popup->musicToggle()->volume(), 1u);
            EXPECT_EQ(popup->soundToggle()->volume(), 1u);
            // No save is asked for here: the press itself has to store what the next launch loads.
            popup->musicToggle()->trigger();
        } else {
            EXPECT_EQ(popup->musicToggle()->volume(), 0u);
            EXPECT_EQ(popup->soundToggle()->volume(), 1u);
        }
    }
}

// The confirmations stack over the pause popup; No goes back to it, Yes leaves the level.
TEST(PausePopup, NoOnAConfirmationReturnsToThePausedLevelsPopup) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "world map");
        PausedLevel f;
        (home ? f.popup->homeButton() : f.popup->levelsButton())->trigger();
        auto dialog = f.top<PopupConfirmationVC>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->data()->header, home ? "Proceed to Main Menu" : "Proceed to Level Select");
        EXPECT_EQ(dialog->data()->question, "Are you sure?");
        // The pause popup is only hidden beneath the dialog, not closed, so No can bring the same
        // object back.
        EXPECT_FALSE(f.popup->visible());
        f.events.clear();
        dialog->leftButton()->trigger();  // No
        EXPECT_EQ(f.eventsOf(kFlow), (Strings{"ScreenPopupEvent_ClosePopup"}));
        EXPECT_EQ(f.manager().topPopup(), f.popup);
        EXPECT_TRUE(f.popup->visible());
        EXPECT_TRUE(f.engine().isPaused());
        // A closed popup's mediator leaves with a later frame, so the count is taken after a short
        // run.
        f.run(100);
        EXPECT_EQ(f.context.mediatorMap().mediatorCount(), 1u);  // the pause popup's
    }
}

TEST(PausePopup, YesQuitsTheLevelAndBothPopupsAreGoneWhenTheNewScreenComesIn) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "world map");
        PausedLevel f;
        (home ? f.popup->homeButton() : f.popup->levelsButton())->trigger();
        auto dialog = f.top<PopupConfirmationVC>();
        f.events.clear();
        dialog->rightButton()->trigger();  // Yes
        const std::string screen = home ? ScreenList::MAIN_MENU : ScreenList::LEVEL_SELECT_SCREEN;
        // In the order raised: the change (whose command closes the dialog), then the dialog's
        // own close, which closes the pause popup and clears the pause.
        EXPECT_EQ(f.eventsOf(kFlow),
                  (Strings{"GameEvent_LevelQuit",
                           "ScreenChangeEvent_ChangeScreen " + screen + " ScreenTransition_CrosFade",
                           "ScreenPopupEvent_ClosePopup", "ScreenPopupEvent_ClosePopup",
                           "PauseEvent_Trigger false"}));
        EXPECT_EQ(f.manager().popupCount(), 0u);
        EXPECT_FALSE(f.engine().isGameStarted());
        EXPECT_FALSE(GameConfig::isGamePaused);
        EXPECT_EQ(f.eventsOf({"GameEvent_LevelComplete"}), Strings{});
        // Both mediators leave with the frame; nothing of the popups is reached afterwards.
        f.run(1200);
        EXPECT_EQ(f.context.mediatorMap().mediatorCount(), 1u);  // the new screen's
        EXPECT_NE(std::dynamic_pointer_cast<qmtest::TestScreen>(f.manager().currentScreen()), nullptr);
    }
}

TEST(PausePopup, LosingTheFocusWhileItIsShownOpensNoSecondPopup) {
    PausedLevel f;
    // The third argument sets this apart from the fixture's own pause. The events were cleared
    // there, so an empty list below means nothing asked for another popup.
    PauseEvent away(PauseEvent::TRIGGER, true, true);
    f.dispatch(away);
    EXPECT_EQ(f.manager().popupCount(), 1u);
    EXPECT_EQ(f.eventsOf({"ScreenPopupEvent"}), Strings{});
}
