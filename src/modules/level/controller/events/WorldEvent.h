#pragma once

#include <any>
#include <string>

#include "platform/core/Event.h"

namespace qm {

// Level editing and unlocking requests: a world, a level and, for some types, a record.
class WorldEvent : public plat::Event {
  public:
    static inline const std::string CREATE_WORLD = "LevelEvent_CreateWorld";
    static inline const std::string SAVE_LEVEL = "LevelEvent_SaveLevel";
    static inline const std::string SAVE_LEVEL_SELECT = "LevelEvent_SaveLevelSelect";
    static inline const std::string DELETE_LEVEL = "LevelEvent_DeleteLevel";
    static inline const std::string INSERT_NEW_LEVEL = "LevelEvent_InsertNewLevel";
    static inline const std::string COPY_LEVEL = "LevelEvent_CopyLevel";
    static inline const std::string PASTE_LEVEL = "LevelEvent_PasteLevel";
    static inline const std::string SWAP_LEVELS = "LevelEvent_SwapLevels";
    static inline const std::string UNLOCK_NEXT_LEVEL = "LevelEvent_UnlockNextLevel";

    // The map editor sends -1 for both numbers, so they are signed here.
    WorldEvent(std::string type, int worldId, int levelId = 0, std::any param = {})
        : plat::Event(std::move(type)), _worldId(worldId), _levelId(levelId), _param(std::move(param)) {}

    int worldId() const { return _worldId; }
    int levelId() const { return _levelId; }
    const std::any& param() const { return _param; }

  private:
    int _worldId;
    int _levelId;
    std::any _param;
};

}  // namespace qm
