#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// Straight (code 2): open to its local top and bottom.
class PipeStraightVC : public PipeBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
};

}  // namespace qm
