#include "modules/pipe/view/PipeDeadEndVC.h"

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void PipeDeadEndVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_DEAD_END, AssetList::DEAD_END_BASE, AssetList::DEAD_END_BASE_RED,
                AssetList::DEAD_END_BASE_CYAN);
    addFillClips({{Directions::RIGHT, AssetList::DEAD_END_RIGHT_ANIM_PREFIX}});
    centrePivot();
    addAdditionalContents();
    // Turns only in the editors.
    allowToRotate = GameConfig::isEditorMode;
}

}  // namespace qm
