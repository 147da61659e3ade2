#include "modules/pipe/view/PipeLVC.h"

#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void PipeLVC::initialize(IAssetModel& assetModel) {
    buildLayers(assetModel, TileTypes::PIPE_L, AssetList::L_BASE, AssetList::L_BASE_RED,
                AssetList::L_BASE_CYAN);
    addFillClips({{Directions::LEFT, AssetList::L_LEFT_ANIM_PREFIX},
                  {Directions::DOWN, AssetList::L_DOWN_ANIM_PREFIX}});
    centrePivot();
    addAdditionalContents();
}

}  // namespace qm
