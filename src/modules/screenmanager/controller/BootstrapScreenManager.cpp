#include "modules/screenmanager/controller/BootstrapScreenManager.h"

#include "modules/screenmanager/controller/ScreenChangeCMD.h"
#include "modules/screenmanager/controller/ScreenPopupCMD.h"
#include "modules/screenmanager/controller/ScreenRegisterCMD.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"

namespace qm {

void BootstrapScreenManager::execute() {
    // ScreenManagerModel is a singleton of the injector, made on its first injection.
    auto& commands = context().commandMap();
    commands.mapEvent<ScreenChangeCMD>(ScreenChangeEvent::CHANGE_SCREEN);
    commands.mapEvent<ScreenPopupCMD>(ScreenPopupEvent::SHOW_POPUP);
    commands.mapEvent<ScreenPopupCMD>(ScreenPopupEvent::CLOSE_POPUP);
    commands.mapEvent<ScreenPopupCMD>(ScreenPopupEvent::CLOSE_ALL_POPUPS);
    commands.mapEvent<ScreenRegisterCMD>(ScreenRegisterEvent::SCREEN_REGISTER);
}

}  // namespace qm
