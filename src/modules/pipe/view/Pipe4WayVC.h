#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// Four-way (code 9): open on every side; the Cross power-up places it.
class Pipe4WayVC : public PipeBaseVC {
  public:
    void initialize(IAssetModel& assetModel) override;
};

}  // namespace qm
