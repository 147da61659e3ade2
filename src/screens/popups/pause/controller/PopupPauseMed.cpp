#include "screens/popups/pause/controller/PopupPauseMed.h"

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/sound/model/SoundModel.h"
#include "platform/core/ValueEvent.h"
#include "platform/framework/Context.h"
#include "screens/popups/confirmation/model/PopupConfirmationDataVO.h"
#include "screens/popups/pause/view/PopupPauseVC.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

void PopupPauseMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupPauseVC>();
    initBaseContent(view);
    addViewListener(PopupPauseVC::SOUND_TOGGLE, &PopupPauseMed::onSoundToggle);
    addViewListener(PopupPauseVC::MUSIC_TOGGLE, &PopupPauseMed::onMusicToggle);
    addViewListener(PopupPauseVC::MENU_CLICKED, &PopupPauseMed::openMainMenuConfirmation);
    addViewListener(PopupPauseVC::LEVEL_CLICKED, &PopupPauseMed::openLevelMenuConfirmation);
    const auto& sound = inject<SoundModel>().data();
    view.addContent(sound->sfxVolume, sound->musicVolume);
}

void PopupPauseMed::onSoundToggle(plat::ValueEvent<unsigned>& e) {
    SoundEvent volume(SoundEvent::SFX_VOLUME, "", e.data());
    dispatch(volume);
}

void PopupPauseMed::onMusicToggle(plat::ValueEvent<unsigned>& e) {
    SoundEvent volume(SoundEvent::MUSIC_VOLUME, "", e.data());
    dispatch(volume);
}

void PopupPauseMed::openMainMenuConfirmation(plat::Event&) {
    confirmLeaving("Proceed to Main Menu", ScreenList::MAIN_MENU);
}

void PopupPauseMed::openLevelMenuConfirmation(plat::Event&) {
    confirmLeaving("Proceed to Level Select", ScreenList::LEVEL_SELECT_SCREEN);
}

void PopupPauseMed::confirmLeaving(const std::string& header, const std::string& screenName) {
    auto record = std::make_shared<PopupConfirmationDataVO>();
    record->header = header;
    record->question = "Are you sure?";
    // The answer may come after this popup and its mediator are gone; the bus is the context's.
    plat::Context* bus = &context();
    record->callback = [bus, screenName](bool yes) {
        if (!yes) return;
        GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
        bus->dispatch(quit);
        ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, screenName, ScreenTransition::CROSS_FADE);
        bus->dispatch(change);
    };
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::CONFIRMATION, record);
    dispatch(show);
}

void PopupPauseMed::onCloseClicked(plat::Event&) {
    close(!viewAs<PopupPauseVC>().data()->openedFromMainMenu);
}

}  // namespace qm
