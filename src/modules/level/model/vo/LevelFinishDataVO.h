#pragma once

#include <cstdint>

namespace qm {

// How a level ended.
class LevelFinishTypes {
  public:
    LevelFinishTypes() = delete;
    static constexpr std::uint32_t SUCCESSFUL = 0;
    static constexpr std::uint32_t FAILED = 1;
};

struct LevelFinishDataVO {
    std::uint32_t finishType = 0;
};

}  // namespace qm
