#pragma once

#include <memory>

#include "modules/level/model/vo/LevelDataVO.h"

namespace qm {

// Kept by the engine; nothing reads or writes it.
class GameEngineModeDataVO {
  public:
    const std::shared_ptr<LevelDataVO>& currentLevelData() const { return _currentLevelData; }
    void setCurrentLevelData(std::shared_ptr<LevelDataVO> data) { _currentLevelData = std::move(data); }

  private:
    std::shared_ptr<LevelDataVO> _currentLevelData;
};

}  // namespace qm
