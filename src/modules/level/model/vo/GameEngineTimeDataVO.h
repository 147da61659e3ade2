#pragma once

#include <cstdint>

namespace qm {

struct GameEngineTimeDataVO {
    std::uint32_t timerCount = 0;  // remaining whole seconds of the run
};

}  // namespace qm
