#include "screens/playscreen/controller/BootstrapPlayScreen.h"

#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "screens/playscreen/controller/PlayScreenMed.h"
#include "screens/playscreen/view/PlayScreenVC.h"

namespace qm {

void BootstrapPlayScreen::execute() {
    context().mediatorMap().mapView<PlayScreenVC, PlayScreenMed>();
    ScreenRegisterEvent registration(ScreenRegisterEvent::SCREEN_REGISTER, ScreenList::PLAY_SCREEN,
                                     screenClassOf<PlayScreenVC>());
    dispatch(registration);
}

}  // namespace qm
