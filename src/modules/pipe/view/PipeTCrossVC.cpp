#include "modules/pipe/view/PipeTCrossVC.h"

#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void PipeTCrossVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_T_CROSS, AssetList::T_CROSS_BASE, AssetList::T_CROSS_BASE_RED,
                AssetList::T_CROSS_BASE_CYAN);
    addFillClips({{Directions::LEFT, AssetList::T_CROSS_LEFT_ANIM_PREFIX},
                  {Directions::RIGHT, AssetList::T_CROSS_RIGHT_ANIM_PREFIX},
                  {Directions::DOWN, AssetList::T_CROSS_DOWN_ANIM_PREFIX}});
    centrePivot();
    addAdditionalContents();
}

}  // namespace qm
