/*
 * Turns the level editor's view events into world events, which change the stored levels, and into
 * engine events, which run the board as a preview. Level operations first check the index against
 * the view's current world; delete, paste and swap also wait for a yes in a popup, and several
 * then redraw from the world model. Finding a path starts a preview, and later pipe moves and
 * rotations send the engine fresh snapshots. _previewData marks that a preview is running and must
 * be ended on leaving.
 */
#include "screens/leveldesign/controller/LevelDesignMenuMed.h"

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/WorldEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/core/Log.h"
#include "screens/leveldesign/controller/events/SwapLevelsEvent.h"
#include "screens/leveldesign/model/LevelNumber.h"
#include "screens/popups/confirmation/model/PopupConfirmationDataVO.h"

namespace qm {

void LevelDesignMenuMed::onRegister() {
    // Before the catalogue's and the loaded level's pieces are made.
    enterEditorMode();
    addContextListener(PipeEvent::PIPE_ROTATE_COMPLETED, &LevelDesignMenuMed::onPipeRotated);
    addViewListener(LevelDesignMenuVC::LOAD_LEVEL, &LevelDesignMenuMed::onLoadLevel);
    addViewListener(LevelDesignMenuVC::SAVE_LEVEL, &LevelDesignMenuMed::onSaveLevel);
    addViewListener(LevelDesignMenuVC::NEXT_LEVEL, &LevelDesignMenuMed::onNextLevel);
    addViewListener(LevelDesignMenuVC::DELETE_LEVEL, &LevelDesignMenuMed::onDeleteLevel);
    addViewListener(LevelDesignMenuVC::INSERT_NEW_LEVEL, &LevelDesignMenuMed::onInsertNewLevel);
    addViewListener(LevelDesignMenuVC::COPY_LEVEL, &LevelDesignMenuMed::onCopyLevel);
    addViewListener(LevelDesignMenuVC::PASTE_LEVEL, &LevelDesignMenuMed::onPasteLevel);
    addViewListener(LevelDesignMenuVC::SWAP_LEVELS, &LevelDesignMenuMed::onSwapLevels);
    addViewListener(LevelDesignMenuVC::BACK, &LevelDesignMenuMed::onBack);
    addViewListener(LevelDesignMenuVC::FIND_PATH, &LevelDesignMenuMed::onFindPath);
    addViewListener(LevelDesignMenuVC::PIPE_MOVED, &LevelDesignMenuMed::onPipeMoved);
    // Set before addContent, so the view can already ask while it builds. The lambda holds a bare
    // this, which is why onRemove clears it.
    view().levelExists = [this](int index) { return levelAt(index) != nullptr; };

    view().addContent(inject<IAssetModel>());
}

// Also ends a preview when the screen goes away without Back; after Back, _previewData is already
// empty and endPreview returns at once.
void LevelDesignMenuMed::onRemove() {
    view().levelExists = nullptr;
    endPreview();
}

// Looked up afresh on each call, so it follows the view's current world. The result can be null,
// which levelCount treats as no levels and levelAt as no level.
std::shared_ptr<WorldDataVO> LevelDesignMenuMed::world() const {
    return const_cast<LevelDesignMenuMed*>(this)->inject<WorldModel>().getWorldWithId(view().currentWorld());
}

std::size_t LevelDesignMenuMed::levelCount() const {
    auto w = world();
    return w ? w->levels.size() : 0;
}

std::shared_ptr<LevelDataVO> LevelDesignMenuMed::levelAt(int index) const {
    auto w = world();
    if (!w || index < 0 || static_cast<std::size_t>(index) >= w->levels.size()) return nullptr;
    return w->levels[static_cast<std::size_t>(index)];
}

// Without a level at the index, the board stays as it is.
void LevelDesignMenuMed::showLevel(int index) {
    if (auto level = levelAt(index)) view().createLevel(*level);
}

// Accepts one index more than existsFor does, the free place after the last level, so a level can
// be appended. With 5 levels, 0 to 5 pass and 6 is refused, and nothing passes beyond
// LevelNumber::LAST_INDEX.
bool LevelDesignMenuMed::storableAt(int index, const char* operation) const {
    if (index >= 0 && static_cast<std::size_t>(index) <= levelCount() && index <= LevelNumber::LAST_INDEX)
        return true;
    plat::Log::line(std::string("Level design: ") + operation + " at level " + LevelNumber::textOf(index) +
                    " refused: world " + std::to_string(view().currentWorld()) + " has " +
                    std::to_string(levelCount()) + " levels");
    return false;
}

bool LevelDesignMenuMed::existsFor(int index, const char* operation) const {
    if (levelAt(index)) return true;
    plat::Log::line(std::string("Level design: ") + operation + " of level " + LevelNumber::textOf(index) +
                    " refused: there is no such level");
    return false;
}

void LevelDesignMenuMed::confirm(const std::string& header, std::function<void()> onYes) {
    auto data = std::make_shared<PopupConfirmationDataVO>();
    data->header = header;
    data->question = ARE_YOU_SURE;
    plat::LifeGuard alive(this);
    // The answer comes from a popup that may outlast this mediator. The actions passed in capture
    // this, so the guard is asked before they run; a no does nothing.
    data->callback = [alive, onYes = std::move(onYes)](bool yes) {
        if (yes && alive.alive()) onYes();
    };
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::CONFIRMATION, data);
    dispatch(show);
}

void LevelDesignMenuMed::raiseWorldEvent(const std::string& type, int worldId, int levelId, std::any param) {
    WorldEvent e(type, worldId, levelId, std::move(param));
    dispatch(e);
}

void LevelDesignMenuMed::sendSnapshot() {
    auto snapshot = view().getLevelData();
    // Only a running preview is tracked here. The member has to follow the newest snapshot,
    // because endPreview compares it with the engine's current level data by identity.
    if (_previewData) _previewData = snapshot;
    GameEngineEvent update(GameEngineEvent::UPDATE_LEVEL_DATA, snapshot);
    dispatch(update);
}

void LevelDesignMenuMed::onLoadLevel(plat::Event&) {
    showLevel(view().currentLevel());
}

void LevelDesignMenuMed::onSaveLevel(plat::Event&) {
    const int level = view().currentLevel();
    if (!storableAt(level, "Save")) return;
    raiseWorldEvent(WorldEvent::SAVE_LEVEL, view().currentWorld(), level, view().getLevelData());
}

void LevelDesignMenuMed::onNextLevel(plat::Event&) {
    // At most one place past the last level.
    if (static_cast<long long>(levelCount()) >= view().currentLevel() + 1) view().nextLevel();
}

void LevelDesignMenuMed::onDeleteLevel(plat::Event&) {
    const int level = view().currentLevel();
    if (!existsFor(level, "Delete")) return;
    confirm("Delete Level", [this, level] {
        // Read before the event, because the deletion changes the list. With 5 levels, deleting
        // index 2 then shows what is now at 2, while deleting index 4 finds no next level and
        // empties the board.
        const bool hasNext = levelAt(level + 1) != nullptr;
        raiseWorldEvent(WorldEvent::DELETE_LEVEL, view().currentWorld(), level);
        if (hasNext)
            showLevel(level);
        else
            view().removeAllTiles();
    });
}

void LevelDesignMenuMed::onInsertNewLevel(plat::Event&) {
    const int level = view().currentLevel();
    if (!storableAt(level, "Insert")) return;
    raiseWorldEvent(WorldEvent::INSERT_NEW_LEVEL, view().currentWorld(), level);
    showLevel(level);
}

void LevelDesignMenuMed::onCopyLevel(plat::Event&) {
    const int level = view().currentLevel();
    if (!existsFor(level, "Copy")) return;
    raiseWorldEvent(WorldEvent::COPY_LEVEL, view().currentWorld(), level);
}

void LevelDesignMenuMed::onPasteLevel(plat::Event&) {
    const int level = view().currentLevel();
    if (!storableAt(level, "Paste")) return;
    confirm("Paste Level", [this, level] {
        raiseWorldEvent(WorldEvent::PASTE_LEVEL, 1, level);
        showLevel(view().currentLevel());
    });
}

void LevelDesignMenuMed::onSwapLevels(SwapLevelsEvent& e) {
    if (!existsFor(e.levelId, "Swap") || !existsFor(e.levelId2, "Swap")) return;
    // Copied out, as the answer arrives after this handler has returned and the event may be gone
    // by then.
    const int world = e.worldId, first = e.levelId, second = e.levelId2;
    confirm("Swap Levels", [this, world, first, second] {
        // The second index travels as the event's std::any parameter, so whoever handles it must
        // read it back as an int.
        raiseWorldEvent(WorldEvent::SWAP_LEVELS, world, first, second);
        showLevel(view().currentLevel());
    });
}

void LevelDesignMenuMed::onBack(plat::Event&) {
    endPreview();
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU,
                             "ScreenTransition_CrosFade");
    dispatch(change);
}

void LevelDesignMenuMed::onFindPath(plat::Event&) {
    plat::Log::line("FIND PATH");
    // The engine runs the board as it stands, on its own clock: without a level of its own it
    // would ignore the snapshot and count down whatever level it ran last.
    auto snapshot = view().getLevelData();
    GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, snapshot);
    dispatch(init);
    // Set before sendSnapshot, which replaces _previewData only when it is already filled.
    _previewData = snapshot;
    GameEngineTimerEvent start(GameEngineTimerEvent::START_TIMER);
    dispatch(start);
    sendSnapshot();
    GameEngineEvent show(GameEngineEvent::SHOW_SOLUTION_PATH);
    dispatch(show);
}

void LevelDesignMenuMed::endPreview() {
    if (!_previewData) return;
    // The member is emptied before LEVEL_QUIT goes out, so a further call to endPreview, even one
    // set off by that event, returns early and the quit is not sent twice.
    auto running = std::move(_previewData);
    _previewData.reset();
    // Only this screen's run: a screen that came after it may already run a level of its own.
    if (inject<GameEngineModel>().currentLevelData() != running) return;
    GameEngineEvent quit(GameEngineEvent::LEVEL_QUIT);
    dispatch(quit);
}

void LevelDesignMenuMed::onPipeMoved(plat::Event&) {
    // Done before the snapshot is taken, so the snapshot reads the view after the refresh. A
    // rotation skips this step.
    view().refreshViewIndex();
    sendSnapshot();
}

void LevelDesignMenuMed::onPipeRotated(plat::Event&) {
    sendSnapshot();
}

}  // namespace qm
