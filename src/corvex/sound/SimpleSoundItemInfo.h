#pragma once

#include <string>

#include "corvex/sound/BaseSoundItemInfo.h"

namespace qm {

// A simple sound: one file played `loops` times, addressed by an id.
class SimpleSoundItemInfo : public BaseSoundItemInfo {
  public:
    int id = 0;
    std::string groupType;
};

}  // namespace qm
