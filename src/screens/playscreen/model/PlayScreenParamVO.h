#pragma once

namespace qm {

// The play screen's parameter: which level to run (both counted from 0).
struct PlayScreenParamVO {
    int worldId = 0;
    int levelId = 0;
};

}  // namespace qm
