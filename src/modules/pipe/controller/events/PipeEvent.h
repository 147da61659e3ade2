#pragma once

#include <optional>
#include <string>

#include "modules/level/model/Directions.h"
#include "platform/core/Event.h"

namespace qm {

// The pipe bus event. Row and column address one piece; -1, -1 (and side -1) address every
// piece. Sides are real sides.
class PipeEvent : public plat::Event {
  public:
    static inline const std::string FILL_PIPE = "PipeEvent_fillPipe";
    static inline const std::string PIPE_FILLED = "PipeEvent_pipeFilled";
    static inline const std::string PIPE_STARTED_TO_FILL = "PipeEvent_pipeStartedToFill";
    static inline const std::string PIPE_ROTATE_COMPLETED = "PipeEvent_pipeRotateCompleted";
    static inline const std::string LOCK_ALL_PIPES = "PipeEvent_lockAllPipes";
    static inline const std::string UNLOCK_ALL_PIPES = "PipeEvent_unlockAllPipes";
    static inline const std::string SELECT_MODE_ACTIVATED = "PipeEvent_selectModeActivated";
    static inline const std::string SELECT_MODE_DEACTIVATED = "PipeEvent_selectModeDectivated";
    static inline const std::string EMPTY_PIPE = "PipeEvent_EmptyPipe";
    static inline const std::string START_HURRY = "PipeEvent_StartHurry";
    static inline const std::string START_WIGGLE = "PipeEvent_StartWiggle";
    static inline const std::string PLAY_TIME_ANIM = "PipeEvent_timeAnim";
    static inline const std::string PLAY_CYAN_ANIM = "PipeEvent_cyanAnim";
    static inline const std::string EXPLODE = "PipeEvent_explode";
    static inline const std::string ADD_REWARD = "PipeEvent_addReward";
    static inline const std::string LEVEL_START_ANIM = "PipeEvent_startAnim";

    PipeEvent(std::string type, int rowIndex, int columnIndex, int realDirection,
              std::optional<FilledFlags> filledDirections = std::nullopt, int filledInputDir = -1)
        : plat::Event(std::move(type)),
          _rowIndex(rowIndex),
          _columnIndex(columnIndex),
          _realDirection(realDirection),
          _filledDirections(filledDirections),
          _filledInputDir(filledInputDir) {}

    int rowIndex() const { return _rowIndex; }
    int columnIndex() const { return _columnIndex; }
    int realDirection() const { return _realDirection; }
    // Only in "PipeEvent_pipeFilled": the piece's filled flags at the moment of the report.
    const std::optional<FilledFlags>& filledDirections() const { return _filledDirections; }
    int filledInputDir() const { return _filledInputDir; }

    // True when the event is meant for the piece at (row, column).
    bool addresses(int row, int column) const { return _rowIndex == row && _columnIndex == column; }

  private:
    int _rowIndex;
    int _columnIndex;
    int _realDirection;
    std::optional<FilledFlags> _filledDirections;
    int _filledInputDir;
};

}  // namespace qm
