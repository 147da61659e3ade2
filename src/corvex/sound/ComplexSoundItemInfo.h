#pragma once

#include <string>

#include "corvex/sound/BaseSoundItemInfo.h"

namespace qm {

// One file of a complex sound's list; its loop fields play no part.
class ComplexSoundItemInfo : public BaseSoundItemInfo {
  public:
    std::string complexSoundId;
};

}  // namespace qm
