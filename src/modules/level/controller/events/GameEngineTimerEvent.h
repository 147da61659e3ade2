#pragma once

#include <memory>
#include <string>

#include "modules/level/model/vo/GameEngineTimeDataVO.h"
#include "platform/core/Event.h"

namespace qm {

class GameEngineTimerEvent : public plat::Event {
  public:
    static inline const std::string START_TIMER = "GameEngineTimer_StartTimer";
    static inline const std::string UPDATE_TIME = "GameEngineTimer_UpdateTime";
    static inline const std::string TOGGLE_PAUSE = "GameEngineTimer_TogglePause";

    explicit GameEngineTimerEvent(std::string type, std::shared_ptr<GameEngineTimeDataVO> timeData = nullptr)
        : plat::Event(std::move(type)), _timeData(std::move(timeData)) {}

    const std::shared_ptr<GameEngineTimeDataVO>& gameEngineTimeData() const { return _timeData; }
    void setGameEngineTimeData(std::shared_ptr<GameEngineTimeDataVO> data) { _timeData = std::move(data); }

  private:
    std::shared_ptr<GameEngineTimeDataVO> _timeData;
};

}  // namespace qm
