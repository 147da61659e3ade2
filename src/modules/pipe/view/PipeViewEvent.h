#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

// "PipeBaseVC_pipe_filled": the real side the water of the completed fill entered by.
class PipeFilledEvent : public plat::Event {
  public:
    PipeFilledEvent(std::string type, int dir) : plat::Event(std::move(type)), _dir(dir) {}
    int dir() const { return _dir; }

  private:
    int _dir;
};

// "PipeLevelVC_levelClicked": the level node's world and level (0-based).
class LevelClickedEvent : public plat::Event {
  public:
    LevelClickedEvent(std::string type, int levelId, int worldId)
        : plat::Event(std::move(type)), _levelId(levelId), _worldId(worldId) {}
    int levelId() const { return _levelId; }
    int worldId() const { return _worldId; }

  private:
    int _levelId;
    int _worldId;
};

}  // namespace qm
