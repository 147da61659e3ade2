#pragma once

#include <functional>
#include <memory>
#include <string>

#include "controls/StateButton.h"
#include "platform/ui/TextInput.h"
#include "screens/leveldesign/view/PieceCatalogue.h"
#include "screens/leveldesign/view/PieceDragger.h"
#include "screens/playscreen/view/BoardBaseScreen.h"

namespace qm {

// The designer's board: the play screen's board scaled down beside a catalogue of pieces, with
// buttons that step through the levels of one world (world 1) and store, delete, insert, copy,
// paste and swap them, and one that lets the engine run the water through the board.
class LevelDesignMenuVC : public BoardBaseScreen {
  public:
    static inline const std::string LOAD_LEVEL = "levelDesignScreen_loadLevel";
    static inline const std::string SAVE_LEVEL = "levelDesignScreen_saveLevel";
    static inline const std::string NEXT_LEVEL = "levelDesignScreen_nextLevel";
    static inline const std::string DELETE_LEVEL = "levelDesignScreen_deleteLevel";
    static inline const std::string INSERT_NEW_LEVEL = "levelDesignScreen_insertNewLevel";
    static inline const std::string COPY_LEVEL = "levelDesignScreen_copyLevel";
    static inline const std::string PASTE_LEVEL = "levelDesignScreen_pasteLevel";
    static inline const std::string SWAP_LEVELS = "levelDesignScreen_swapLevels";
    static inline const std::string BACK = "levelDesignScreen_back";
    static inline const std::string FIND_PATH = "levelDesignScreen_findpath";
    static inline const std::string PIPE_MOVED = "levelDesignScreen_pipeMoved";

    static constexpr double BOARD_SCALE = 0.65;
    static constexpr double BOARD_X = (120 + 10) * 2 * 0.7 + 10;  // 192: right of the catalogue
    static constexpr double BOARD_Y = 10;
    static constexpr std::uint32_t BUTTON_TINT = 0x345766;
    static constexpr std::uint32_t FIND_PATH_TINT = 0xFF0000;

    LevelDesignMenuVC();
    ~LevelDesignMenuVC() override;

    void addContent(IAssetModel& assetModel) override;
    void saveLevel();
    void loadLevel();
    // One level on, up to index 98 (level 99); the board is cleared and the level asked for.
    void nextLevel();
    // One level back, down to index 0.
    void previousLevel();
    void onPipeStartedToDrag(const PipeBaseVCPtr& pipeVC);

    // Whether an index names a stored level, answered by the mediator: Swap only chooses one
    // that does.
    std::function<bool(int)> levelExists;

    int swapLevelId() const { return _swapLevelId; }
    PieceCatalogue* tileCatalog() const { return _tileCatalog.get(); }
    plat::TextInput* levelNumberText() const { return _levelNumberText.get(); }
    plat::Sprite* topButtonContainer() const { return _topButtonContainer.get(); }
    StateButton* swapButton() const { return _swapButton.get(); }
    StateButton* findPathButton() const { return _findPath.get(); }
    // The button with this caption ("Save", ..., "FindPath"; "Close" for the close button).
    StateButton* button(const std::string& caption) const;
    const PieceDragger& dragger() const { return *_drag; }

  private:
    void layOutBoard();
    void addCatalogue();
    void addTopButtons();
    void addSecondRow();
    std::shared_ptr<StateButton> addButton(plat::DisplayObjectContainer& parent, const std::string& texture,
                                           const std::string& caption, double x, double y,
                                           std::function<void()> onTriggered);
    void goToLevel(int index);
    void onSwapClicked();
    void onLevelNumberFocusOut(plat::Event& e);

    static constexpr double _offset = 10;
    std::shared_ptr<PieceCatalogue> _tileCatalog;
    plat::SpritePtr _topButtonContainer;
    plat::SpritePtr _secondRow;
    std::shared_ptr<plat::TextInput> _levelNumberText;
    int _swapLevelId = -1;
    std::shared_ptr<StateButton> _swapButton;
    std::shared_ptr<StateButton> _findPath;
    std::vector<std::shared_ptr<StateButton>> _buttons;
    std::unique_ptr<PieceDragger> _drag;
};

}  // namespace qm
