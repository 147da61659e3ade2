#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// Finish (code 5): takes water through its local top.
class PipeFinishVC : public PipeBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
};

}  // namespace qm
