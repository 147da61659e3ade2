#pragma once

#include "modules/pipe/view/PipeDoubleBaseVC.h"

namespace qm {

// Double L (code 7): two bends back to back, left with up and right with down.
class PipeDoubleLVC : public PipeDoubleBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
    void explodePipe() override;
};

}  // namespace qm
