#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// T-cross (code 0): open to its local left, right and bottom.
class PipeTCrossVC : public PipeBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
};

}  // namespace qm
