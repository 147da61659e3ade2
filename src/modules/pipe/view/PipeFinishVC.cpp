#include "modules/pipe/view/PipeFinishVC.h"

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void PipeFinishVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_FINISH, AssetList::FINISH_BASE, AssetList::FINISH_BASE_RED,
                AssetList::FINISH_BASE_CYAN);
    addFillClips({{Directions::UP, AssetList::FINISH_ANIM_PREFIX}});
    centrePivot();
    addAdditionalContents();
    // Turns only in the editors.
    allowToRotate = GameConfig::isEditorMode;
}

}  // namespace qm
