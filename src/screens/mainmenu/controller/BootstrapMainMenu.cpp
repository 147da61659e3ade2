/*
 * Maps the main menu view to its mediator, then dispatches the event that registers the view's
 * class as a screen, so the mapping stands before anything reacts to the registration.
 */
#include "screens/mainmenu/controller/BootstrapMainMenu.h"

#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "screens/mainmenu/controller/MainMenuMed.h"
#include "screens/mainmenu/view/MainMenuVC.h"

namespace qm {

void BootstrapMainMenu::execute() {
    context().mediatorMap().mapView<MainMenuVC, MainMenuMed>();
    ScreenRegisterEvent reg(ScreenRegisterEvent::SCREEN_REGISTER, ScreenList::MAIN_MENU, screenClassOf<MainMenuVC>());
    dispatch(reg);
}

}  // namespace qm
