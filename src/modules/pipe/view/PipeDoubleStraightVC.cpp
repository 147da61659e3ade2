#include "modules/pipe/view/PipeDoubleStraightVC.h"

#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void PipeDoubleStraightVC::initialize(IAssetModel& assetModel) {
    const Look look{AssetList::DOUBLE_STRAIGHT_BASE,
                    AssetList::DOUBLE_STRAIGHT_BASE_RED_1,
                    AssetList::DOUBLE_STRAIGHT_BASE_RED_2,
                    AssetList::DOUBLE_STRAIGHT_BASE_RED_3,
                    AssetList::DOUBLE_STRAIGHT_BASE_CYAN_1,
                    AssetList::DOUBLE_STRAIGHT_BASE_CYAN_2,
                    AssetList::DOUBLE_STRAIGHT_LEFT_ANIM_PREFIX,
                    AssetList::DOUBLE_STRAIGHT_RIGHT_ANIM_PREFIX,
                    AssetList::STRAIGHT_UP_ANIM_PREFIX,
                    AssetList::STRAIGHT_DOWN_ANIM_PREFIX};
    // Channel A left-right, channel B up-down; the warning tests the horizontal channel first.
    buildDouble(assetModel, TileTypes::PIPE_DOUBLE_STRAIGHT, look,
                {{{Directions::LEFT, Directions::RIGHT}, {Directions::UP, Directions::DOWN}}}, 0);
}

}  // namespace qm
