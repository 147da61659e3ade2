#pragma once

#include <memory>
#include <string>

#include "controls/IconButton.h"
#include "screens/leveldesign/view/PieceCatalogue.h"
#include "screens/leveldesign/view/PieceDragger.h"
#include "screens/levelselect/view/LevelSelectBase.h"

namespace qm {

// The map editor: the world map scaled down at the right, a catalogue of the map's eleven piece
// kinds at the left, pieces dragged onto the map, moved or deleted, turned by a tap and numbered
// in their text inputs in the order the water passes them.
class LevelSelectEditorVC : public LevelSelectBase {
  public:
    static inline const std::string PIPE_MOVED = "LevelSelectEditorVC_pipeMoved";
    static inline const std::string TEXT_INPUT_SWITCH_CLICKED = "LevelSelectEditorVC_textInputSwitchClicked";
    static constexpr double MAP_SCALE = 0.65;

    LevelSelectEditorVC();
    ~LevelSelectEditorVC() override;

    void addContent(IAssetModel& assetModel) override;
    // Leaves the display and goes, as the world map does: nothing of it outlives the visit.
    void didExitScene() override;
    void onPipeStartedToDrag(const PipeBaseVCPtr& pipeVC);

    PieceCatalogue* tileCatalog() const { return _tileCatalog.get(); }
    IconButton* backButton() const { return _backButton.get(); }
    IconButton* textInputSwitchButton() const { return _textInputSwitchBtn.get(); }
    const PieceDragger& dragger() const { return *_drag; }

  private:
    std::shared_ptr<IconButton> addIconButton(const std::string& icon, const std::string& event);

    static constexpr double _offset = 10;
    std::shared_ptr<PieceCatalogue> _tileCatalog;
    std::shared_ptr<IconButton> _backButton;
    std::shared_ptr<IconButton> _textInputSwitchBtn;
    std::unique_ptr<PieceDragger> _drag;
};

}  // namespace qm
