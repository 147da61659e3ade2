#include "screens/levelselect/controller/LevelSelectEditorMed.h"

#include "modules/level/controller/events/WorldEvent.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "platform/core/Log.h"

namespace qm {

void LevelSelectEditorMed::onRegister() {
    // Before the catalogue's and the path's pieces are made: the path fills in their inputs.
    enterEditorMode();
    addViewListener(LevelSelectEditorVC::BACK_CLICKED, &LevelSelectEditorMed::onBack);
    addViewListener(LevelSelectEditorVC::TEXT_INPUT_SWITCH_CLICKED, &LevelSelectEditorMed::onTextInputSwitch);
    addViewListener(LevelSelectEditorVC::PIPE_MOVED, &LevelSelectEditorMed::onPipeMoved);

    view().addContent(inject<IAssetModel>());
    if (auto path = inject<WorldModel>().getLevelSelect()) view().createLevel(*path);
}

void LevelSelectEditorMed::onTextInputSwitch(plat::Event&) {
    PipeEvent e(_isLocked ? PipeEvent::UNLOCK_ALL_PIPES : PipeEvent::LOCK_ALL_PIPES, -1, -1, -1);
    dispatch(e);
    _isLocked = !_isLocked;
}

void LevelSelectEditorMed::onPipeMoved(plat::Event&) {
    view().refreshViewIndex();
}

void LevelSelectEditorMed::onBack(plat::Event&) {
    auto path = view().getLevelData();
    if (path->pipeCount == 0) {
        // Nothing placed (or nothing loaded): an empty map is never stored over the path.
        plat::Log::line("Map editor: no piece on the map; the stored path stays");
        leave();
        return;
    }
    WorldEvent save(WorldEvent::SAVE_LEVEL_SELECT, -1, -1, path);
    dispatch(save);
    // A refused numbering keeps the editor open under the alert that says why, so no work is lost.
    if (inject<WorldModel>().getLevelSelect() != path) return;
    leave();
}

void LevelSelectEditorMed::leave() {
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU,
                             "ScreenTransition_CrosFade");
    dispatch(change);
}

}  // namespace qm
