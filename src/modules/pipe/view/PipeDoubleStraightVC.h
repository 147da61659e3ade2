#pragma once

#include "modules/pipe/view/PipeDoubleBaseVC.h"

namespace qm {

// Double straight (code 6): a horizontal and a vertical channel crossing in one tile.
class PipeDoubleStraightVC : public PipeDoubleBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
};

}  // namespace qm
