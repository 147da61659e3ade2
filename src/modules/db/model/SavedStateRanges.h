#pragma once

#include "modules/db/model/vo/GameStateDataVO.h"

namespace qm {

// A record read back from the save holds whatever the file held: values outside their range
// (a damaged file, another build) are brought to the nearest value in range, one log line each,
// and the rest of the record is kept as it is.
class SavedStateRanges {
  public:
    SavedStateRanges() = delete;

    // Returns how many values were changed.
    static int bringIntoRange(GameStateDataVO& state);
};

}  // namespace qm
