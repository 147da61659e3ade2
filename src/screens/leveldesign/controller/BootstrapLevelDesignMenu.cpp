/*
 * Maps the level design view to its mediator, then dispatches a register event that ties the
 * screen's list name to the view's class, so the mapping is in place before any listener reacts.
 */
#include "screens/leveldesign/controller/BootstrapLevelDesignMenu.h"

#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "platform/framework/MediatorMap.h"
#include "screens/leveldesign/controller/LevelDesignMenuMed.h"
#include "screens/leveldesign/view/LevelDesignMenuVC.h"

namespace qm {

void BootstrapLevelDesignMenu::execute() {
    context().mediatorMap().mapView<LevelDesignMenuVC, LevelDesignMenuMed>();
    ScreenRegisterEvent e(ScreenRegisterEvent::SCREEN_REGISTER, ScreenList::LEVEL_DESIGN_MENU,
                          screenClassOf<LevelDesignMenuVC>());
    dispatch(e);
}

}  // namespace qm
