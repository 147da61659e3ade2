#include "modules/pipe/view/PipeStraightVC.h"

#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void PipeStraightVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_STRAIGHT, AssetList::STRAIGHT_BASE, AssetList::STRAIGHT_BASE_RED,
                AssetList::STRAIGHT_BASE_CYAN);
    addFillClips({{Directions::UP, AssetList::STRAIGHT_UP_ANIM_PREFIX},
                  {Directions::DOWN, AssetList::STRAIGHT_DOWN_ANIM_PREFIX}});
    centrePivot();
    addAdditionalContents();
}

}  // namespace qm
