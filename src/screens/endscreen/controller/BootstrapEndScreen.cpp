#include "screens/endscreen/controller/BootstrapEndScreen.h"

#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "screens/endscreen/controller/EndScreenMed.h"
#include "screens/endscreen/view/EndScreenVC.h"

namespace qm {

void BootstrapEndScreen::execute() {
    context().mediatorMap().mapView<EndScreenVC, EndScreenMed>();
    ScreenRegisterEvent reg(ScreenRegisterEvent::SCREEN_REGISTER, ScreenList::END_SCREEN,
                            screenClassOf<EndScreenVC>());
    dispatch(reg);
}

}  // namespace qm
