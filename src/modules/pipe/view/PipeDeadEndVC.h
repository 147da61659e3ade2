#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// Dead end (code 3): takes water through its local right side and passes none on.
class PipeDeadEndVC : public PipeBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
};

}  // namespace qm
