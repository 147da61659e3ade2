#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// L bend (code 1): open to its local left and bottom.
class PipeLVC : public PipeBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
};

}  // namespace qm
