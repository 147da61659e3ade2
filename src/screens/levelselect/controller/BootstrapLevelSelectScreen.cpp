#include "screens/levelselect/controller/BootstrapLevelSelectScreen.h"

#include "modules/screenmanager/controller/events/ScreenRegisterEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "screens/levelselect/controller/LevelSelectEditorMed.h"
#include "screens/levelselect/controller/LevelSelectScreenMed.h"
#include "screens/levelselect/view/LevelSelectEditorVC.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"

namespace qm {

void BootstrapLevelSelectScreen::execute() {
    context().mediatorMap().mapView<LevelSelectScreenVC, LevelSelectScreenMed>();
    context().mediatorMap().mapView<LevelSelectEditorVC, LevelSelectEditorMed>();
    ScreenRegisterEvent map(ScreenRegisterEvent::SCREEN_REGISTER, ScreenList::LEVEL_SELECT_SCREEN,
                            screenClassOf<LevelSelectScreenVC>());
    dispatch(map);
    // Registered, though nothing in the game leads to it.
    ScreenRegisterEvent editor(ScreenRegisterEvent::SCREEN_REGISTER, ScreenList::LEVEL_SELECT_EDITOR,
                               screenClassOf<LevelSelectEditorVC>());
    dispatch(editor);
}

}  // namespace qm
