#include "modules/pipe/view/Pipe4WayVC.h"

#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void Pipe4WayVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_FOUR_WAY, AssetList::FOUR_WAY_BASE, AssetList::FOUR_WAY_BASE_RED,
                AssetList::FOUR_WAY_BASE_CYAN);
    addFillClips({{Directions::UP, AssetList::FOUR_WAY_UP_ANIM_PREFIX},
                  {Directions::DOWN, AssetList::FOUR_WAY_DOWN_ANIM_PREFIX},
                  {Directions::LEFT, AssetList::FOUR_WAY_LEFT_ANIM_PREFIX},
                  {Directions::RIGHT, AssetList::FOUR_WAY_RIGHT_ANIM_PREFIX}});
    centrePivot();
    addAdditionalContents();
}

}  // namespace qm
