#pragma once

#include <memory>
#include <string>

#include "modules/level/model/vo/LevelDataVO.h"
#include "modules/level/model/vo/LevelFinishDataVO.h"
#include "platform/core/Event.h"

namespace qm {

// Events of a level run between the play screen and the engine.
class GameEngineEvent : public plat::Event {
  public:
    static inline const std::string LEVEL_INITIALIZED = "GameEvent_LevelInitialize";
    static inline const std::string UPDATE_LEVEL_DATA = "GameEvent_UpdateLevelData";
    static inline const std::string LEVEL_COMPLETED = "GameEvent_LevelComplete";
    static inline const std::string RUSH_MODE_ACTIVATED = "GameEvent_RushModeActived";
    static inline const std::string PIPES_EXPLODED = "GameEvent_PipesExploded";
    static inline const std::string END_NODE_FINDED = "GameEvent_EndNodeFinded";
    static inline const std::string CHECK_FOR_PIPE_REWARD = "GameEvent_CheckForPipeReward";
    static inline const std::string SKIP_LEVEL = "GameEvent_SkipLevel";
    static inline const std::string LEVEL_QUIT = "GameEvent_LevelQuit";
    static inline const std::string SHOW_SOLUTION_PATH = "GameEvent_ShowSolutionPath";
    static inline const std::string WARN_FOR_LAST_CHANCE = "GameEvent_WarnForLastChance";
    static inline const std::string GAME_OVER = "GameEvent_GameOver";

    explicit GameEngineEvent(std::string type, std::shared_ptr<LevelDataVO> levelData = nullptr,
                             std::shared_ptr<LevelFinishDataVO> levelFinishData = nullptr)
        : plat::Event(std::move(type)),
          _levelData(std::move(levelData)),
          _levelFinishData(std::move(levelFinishData)) {}

    const std::shared_ptr<LevelDataVO>& levelData() const { return _levelData; }
    const std::shared_ptr<LevelFinishDataVO>& levelFinishData() const { return _levelFinishData; }

  private:
    std::shared_ptr<LevelDataVO> _levelData;
    std::shared_ptr<LevelFinishDataVO> _levelFinishData;
};

}  // namespace qm
