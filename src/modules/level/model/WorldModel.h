#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modules/level/model/vo/WorldModelDataVO.h"
#include "platform/core/Trackable.h"

namespace plat {
class Context;
}

namespace qm {

// Every world, level board and the world map's path, plus an in-memory clipboard of one level
// for the level editor. Editing operations save the game; reads do not.
class WorldModel : public plat::Trackable {
  public:
    explicit WorldModel(plat::Context& context);

    // Holds the record from the save and asks for the level file to be read.
    void init(std::shared_ptr<WorldModelDataVO> data);
    // The level file's content: taken over only while the held record has version 0.
    void dataLoadedFromJson(std::shared_ptr<WorldModelDataVO> data);
    const std::shared_ptr<WorldModelDataVO>& worldModelData() const { return _data; }

    std::shared_ptr<WorldDataVO> getWorldWithId(long long worldId) const;
    std::shared_ptr<WorldDataVO> getWorldWithName(const std::string& name) const;
    std::shared_ptr<LevelSelectDataVO> getLevelSelect() const { return _data->levelSelect; }
    std::shared_ptr<LevelDataVO> getLevel(long long worldId, long long levelId) const;
    std::shared_ptr<LevelDataVO> getNextLevel(long long worldId, long long levelId) const;

    void saveLevelSelect(std::shared_ptr<LevelSelectDataVO> levelSelect);
    void saveLevel(long long worldId, long long levelId, std::shared_ptr<LevelDataVO> level);
    void deleteLevel(long long worldId, long long levelId);
    void insertLevel(long long worldId, long long place);
    void copyLevel(long long worldId, long long levelId);
    void pasteLevel(long long worldId, long long levelId);
    void swapLevels(long long worldId, long long levelId, long long secondLevelId);
    bool hasClipboard() const { return _clipboard != nullptr; }

    static std::shared_ptr<LevelDataVO> cloneLevelDataVO(const LevelDataVO& source);

    std::int32_t getUniqueTileId();
    bool isThereNextLevel(long long worldId, long long levelId) const;
    bool isThereNextLevelOnSameWorld(long long worldId, long long levelId) const;

  private:
    bool isThereAnyWorld() const { return !_data->allWorlds.empty(); }
    // The world, or null with a debug line naming the operation.
    std::shared_ptr<WorldDataVO> worldFor(const char* operation, long long worldId) const;
    bool storeAt(WorldDataVO& world, long long levelId, std::shared_ptr<LevelDataVO> level);
    void save();

    plat::Context& _context;
    std::shared_ptr<WorldModelDataVO> _data;
    std::shared_ptr<LevelDataVO> _clipboard;
};

}  // namespace qm
