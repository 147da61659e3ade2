#include "modules/pipe/view/PipeDoubleLVC.h"

#include "modules/level/model/TileTypes.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void PipeDoubleLVC::initialize(IAssetModel& assetModel) {
    const Look look{AssetList::DOUBLE_L_BASE,
                    AssetList::DOUBLE_L_BASE_RED_2,
                    AssetList::DOUBLE_L_BASE_RED_1,
                    AssetList::DOUBLE_L_BASE_RED_3,
                    AssetList::DOUBLE_L_BASE_CYAN_2,
                    AssetList::DOUBLE_L_BASE_CYAN_1,
                    AssetList::DOUBLE_L_LEFT_ANIM_PREFIX,
                    AssetList::DOUBLE_L_RIGHT_ANIM_PREFIX,
                    AssetList::DOUBLE_L_UP_ANIM_PREFIX,
                    AssetList::DOUBLE_L_DOWN_ANIM_PREFIX};
    // Channel A left-up, channel B right-down; the warning tests the right-down channel first.
    buildDouble(assetModel, TileTypes::PIPE_DOUBLE_L, look,
                {{{Directions::LEFT, Directions::UP}, {Directions::RIGHT, Directions::DOWN}}}, 1);
}

void PipeDoubleLVC::explodePipe() {
    if (isDisposed()) return;
    // No sound of its own; the replay reds fade, the warning red stays as it is.
    throwOff(*_pipe);
    clearRedImages();
    for (auto& [side, clip] : _anims)
        if (clip) clip->setAlpha(0);
}

}  // namespace qm
