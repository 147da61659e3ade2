/*
 * Turns the menu view's events into screen changes, a popup, sounds and a save, and decides when
 * the view gets its content. With the permanent assets already loaded the content is added on
 * registration; otherwise the asset event brings it. Play leads straight to the level select
 * screen once the intro has been watched; before that it runs the intro, whose end stores the flag
 * and makes the same change. Sounds are started by event but stopped directly on the asset model.
 */
#include "screens/mainmenu/controller/MainMenuMed.h"

#include <memory>

#include "GameConfig.h"
#include "QuillmereMainFull.h"
#include "corvex/core/APIManager.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/sound/model/SoundList.h"
#include "modules/user/controller/events/UserEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/app/Application.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "screens/popups/pause/model/PopupPauseDataVO.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

namespace {
constexpr unsigned THEME_LOOPS = 9999;
}

void MainMenuMed::onRegister() {
    addContextListener(AssetEvent::PERMANENT_ASSETS_LOADED, &MainMenuMed::onPermanentAssetsLoaded);
    addViewListener(MainMenuVC::EDITOR_CLICKED, &MainMenuMed::onEditor);
    addViewListener(MainMenuVC::MAP_EDITOR_CLICKED, &MainMenuMed::onMapEditor);
    addViewListener(MainMenuVC::PLAY_CLICKED, &MainMenuMed::onPlay);
    addViewListener(MainMenuVC::SETTINGS_CLICKED, &MainMenuMed::onSettings);
    addViewListener(MainMenuVC::INTRO_CLOSED, &MainMenuMed::onIntroClosed);

    // On the first visit this is false and onPermanentAssetsLoaded adds the content instead. The
    // view's addContent has no guard of its own, so taking both paths would build the menu twice.
    if (GameConfig::permanentAssetsLoaded) {
        view().addContent(inject<IAssetModel>());
        // The theme plays on from screen to screen; the play screen only turned it down.
        SoundEvent volume(SoundEvent::UPDATE_VOLUME, SoundList::MAIN_THEME, 1);
        dispatch(volume);
    }
    APIManager::instance().analyticsManager().logScreen("MainMenu");
}

void MainMenuMed::onPermanentAssetsLoaded(plat::Event&) {
    // Raised once per run, on the first visit.
    removeStartUpImages();
    // Kept in GameConfig, so it is fetched only while still empty and outlives this mediator.
    if (!GameConfig::starTexture) GameConfig::starTexture = inject<IAssetModel>().getTexture(AssetList::BURST_STAR);
    view().addContent(inject<IAssetModel>());
    playSound(SoundList::MAIN_THEME, THEME_LOOPS);
}

void MainMenuMed::removeStartUpImages() {
    plat::Application* app = plat::Application::current();
    // Pointers to the shared holders, not copies: reset() below empties the holders themselves,
    // and a repeated call skips them.
    for (auto* picture : {&QuillmereMainFull::QUAD, &QuillmereMainFull::STAGE}) {
        if (!*picture) continue;
        // A picture still on the overlay is taken off through it; one that is not there, or a run
        // without an application, leaves only the direct dispose.
        if (app && app->nativeOverlay().contains(*picture))
            app->nativeOverlay().remove(*picture, true);
        else
            (*picture)->dispose();
        picture->reset();
    }
}

void MainMenuMed::onPlay(plat::Event&) {
    if (inject<UserModel>().isIntroWatched()) {
        changeScreen(ScreenList::LEVEL_SELECT_SCREEN);
        return;
    }
    view().addIntro();
    // While the intro runs only its own end is heard.
    removeViewListener(MainMenuVC::EDITOR_CLICKED, &MainMenuMed::onEditor);
    removeViewListener(MainMenuVC::MAP_EDITOR_CLICKED, &MainMenuMed::onMapEditor);
    removeViewListener(MainMenuVC::PLAY_CLICKED, &MainMenuMed::onPlay);
    removeViewListener(MainMenuVC::SETTINGS_CLICKED, &MainMenuMed::onSettings);
    inject<IAssetModel>().stopSound(SoundList::MAIN_THEME);
    playSound(SoundList::INTRO, 0);
}

void MainMenuMed::onIntroClosed(plat::Event&) {
    // Set before the save is dispatched, so that the save can include it. The listeners dropped in
    // onPlay are not restored, as the flow leaves the menu from here.
    inject<UserModel>().setIntroWatched(true);
    // Saved at once: a run that ends before any other save must not show the intro again.
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
    changeScreen(ScreenList::LEVEL_SELECT_SCREEN);
    inject<IAssetModel>().stopSound(SoundList::INTRO);
    playSound(SoundList::MAIN_THEME, THEME_LOOPS);
}

void MainMenuMed::onSettings(plat::Event&) {
    auto data = std::make_shared<PopupPauseDataVO>();
    data->openedFromMainMenu = true;
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::PAUSE, data);
    dispatch(show);
}

void MainMenuMed::onEditor(plat::Event&) {
    changeScreen(ScreenList::LEVEL_DESIGN_MENU);
}

void MainMenuMed::onMapEditor(plat::Event&) {
    changeScreen(ScreenList::LEVEL_SELECT_EDITOR);
}

void MainMenuMed::onDifficultyAnswer(bool isHard) {
    // Only passes the answer on as an event; nothing is kept here.
    UserEvent change(UserEvent::CHANGE_DIFFICULTY, "", isHard);
    dispatch(change);
}

void MainMenuMed::changeScreen(const std::string& screenName) {
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, screenName, ScreenTransition::CROSS_FADE);
    dispatch(change);
}

void MainMenuMed::playSound(const std::string& soundName, unsigned loop) {
    SoundEvent play(SoundEvent::PLAY, soundName, 1, loop);
    dispatch(play);
}

}  // namespace qm
