#pragma once

#include <functional>
#include <memory>
#include <string>

#include "modules/level/model/vo/WorldDataVO.h"
#include "screens/leveldesign/controller/PieceEditorMed.h"
#include "screens/leveldesign/view/LevelDesignMenuVC.h"

namespace qm {

class SwapLevelsEvent;

// Turns the level design screen's buttons into the world model's level requests and the
// engine's snapshots, and checks each request's level number against the world's levels first.
class LevelDesignMenuMed : public PieceEditorMed<LevelDesignMenuVC> {
  public:
    static inline const std::string ARE_YOU_SURE = "Are you sure?";

    void onRegister() override;
    void onRemove() override;

  private:
    std::shared_ptr<WorldDataVO> world() const;
    std::size_t levelCount() const;
    std::shared_ptr<LevelDataVO> levelAt(int index) const;
    void showLevel(int index);
    // Opens the confirmation; onYes runs on Yes while this screen is still up.
    void confirm(const std::string& header, std::function<void()> onYes);
    // Whether the shown number may name a level to store at (at most one past the last).
    bool storableAt(int index, const char* operation) const;
    bool existsFor(int index, const char* operation) const;
    void sendSnapshot();
    void raiseWorldEvent(const std::string& type, int worldId, int levelId, std::any param = {});
    // The path preview's engine run ends when the screen goes.
    void endPreview();

    void onLoadLevel(plat::Event& e);
    void onSaveLevel(plat::Event& e);
    void onNextLevel(plat::Event& e);
    void onDeleteLevel(plat::Event& e);
    void onInsertNewLevel(plat::Event& e);
    void onCopyLevel(plat::Event& e);
    void onPasteLevel(plat::Event& e);
    void onSwapLevels(SwapLevelsEvent& e);
    void onBack(plat::Event& e);
    void onFindPath(plat::Event& e);
    void onPipeMoved(plat::Event& e);
    void onPipeRotated(plat::Event& e);

    // The last snapshot this screen handed the engine after starting a preview run.
    std::shared_ptr<LevelDataVO> _previewData;
};

}  // namespace qm
