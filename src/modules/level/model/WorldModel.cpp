#include "modules/level/model/WorldModel.h"

#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/events/DataEvent.h"
#include "modules/level/model/TileTypes.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"

namespace qm {

WorldModel::WorldModel(plat::Context& context)
    : _context(context), _data(std::make_shared<WorldModelDataVO>()) {}

void WorldModel::init(std::shared_ptr<WorldModelDataVO> data) {
    _data = data ? std::move(data) : std::make_shared<WorldModelDataVO>();
    DataEvent parse(DataEvent::PARSE_WORLD_DATA);
    _context.dispatch(parse);
}

void WorldModel::dataLoadedFromJson(std::shared_ptr<WorldModelDataVO> data) {
    if (!data || _data->version != 0) return;
    _data = std::move(data);
    save();
}

std::shared_ptr<WorldDataVO> WorldModel::getWorldWithId(long long worldId) const {
    for (const auto& world : _data->allWorlds)
        if (world && static_cast<long long>(world->id) == worldId) return world;
    return nullptr;
}

std::shared_ptr<WorldDataVO> WorldModel::getWorldWithName(const std::string& name) const {
    for (const auto& world : _data->allWorlds)
        if (world && world->name == name) return world;
    return nullptr;
}

std::shared_ptr<LevelDataVO> WorldModel::getLevel(long long worldId, long long levelId) const {
    auto world = getWorldWithId(worldId);
    if (!world || levelId < 0 || static_cast<std::size_t>(levelId) >= world->levels.size()) return nullptr;
    return world->levels[static_cast<std::size_t>(levelId)];
}

std::shared_ptr<LevelDataVO> WorldModel::getNextLevel(long long worldId, long long levelId) const {
    if (auto next = getLevel(worldId, levelId + 1)) return next;
    return getLevel(worldId + 1, 0);
}

std::shared_ptr<WorldDataVO> WorldModel::worldFor(const char* operation, long long worldId) const {
    auto world = getWorldWithId(worldId);
    if (!world) plat::Log::line(std::string(operation) + ": there is no world " + std::to_string(worldId));
    return world;
}

void WorldModel::save() {
    DbEvent e(DbEvent::SAVE_GAME);
    _context.dispatch(e);
}

void WorldModel::saveLevelSelect(std::shared_ptr<LevelSelectDataVO> levelSelect) {
    _data->levelSelect = std::move(levelSelect);
    save();
}

bool WorldModel::storeAt(WorldDataVO& world, long long levelId, std::shared_ptr<LevelDataVO> level) {
    if (!level || levelId < 0 || static_cast<std::size_t>(levelId) > world.levels.size()) return false;
    if (static_cast<std::size_t>(levelId) == world.levels.size())
        world.levels.push_back(std::move(level));
    else
        world.levels[static_cast<std::size_t>(levelId)] = std::move(level);
    return true;
}

void WorldModel::saveLevel(long long worldId, long long levelId, std::shared_ptr<LevelDataVO> level) {
    auto world = worldFor("saveLevel", worldId);
    if (!world) return;
    if (storeAt(*world, levelId, std::move(level))) save();
}

void WorldModel::deleteLevel(long long worldId, long long levelId) {
    auto world = worldFor("deleteLevel", worldId);
    if (!world) return;
    if (levelId >= 0 && static_cast<std::size_t>(levelId) < world->levels.size())
        world->levels.erase(world->levels.begin() + static_cast<std::ptrdiff_t>(levelId));
    save();
}

void WorldModel::insertLevel(long long worldId, long long place) {
    auto world = worldFor("insertLevel", worldId);
    if (!world) return;
    if (place < 0) {
        plat::Log::line("insertLevel: no place " + std::to_string(place));
        return;
    }
    const std::size_t at = std::min(static_cast<std::size_t>(place), world->levels.size());
    world->levels.insert(world->levels.begin() + static_cast<std::ptrdiff_t>(at),
                         std::make_shared<LevelDataVO>());
    save();
}

void WorldModel::copyLevel(long long worldId, long long levelId) {
    if (!worldFor("copyLevel", worldId)) return;
    if (auto level = getLevel(worldId, levelId)) _clipboard = cloneLevelDataVO(*level);
}

void WorldModel::pasteLevel(long long worldId, long long levelId) {
    if (!_clipboard) return;
    auto world = worldFor("pasteLevel", worldId);
    if (!world) return;
    if (!storeAt(*world, levelId, _clipboard)) return;
    _clipboard.reset();
    save();
}

void WorldModel::swapLevels(long long worldId, long long levelId, long long secondLevelId) {
    if (!worldFor("swapLevels", worldId)) return;
    auto first = getLevel(worldId, levelId);
    auto second = getLevel(worldId, secondLevelId);
    if (!first || !second) return;
    auto firstCopy = cloneLevelDataVO(*first);
    auto secondCopy = cloneLevelDataVO(*second);
    auto world = getWorldWithId(worldId);
    world->levels[static_cast<std::size_t>(levelId)] = secondCopy;
    world->levels[static_cast<std::size_t>(secondLevelId)] = firstCopy;
    save();
}

std::shared_ptr<LevelDataVO> WorldModel::cloneLevelDataVO(const LevelDataVO& source) {
    auto copy = std::make_shared<LevelDataVO>();
    copy->levelIndex = source.levelIndex;
    copy->worldId = source.worldId;
    copy->rowCount = source.rowCount;
    copy->columnCount = source.columnCount;
    copy->totalTime = source.totalTime;
    copy->totalPoint = source.totalPoint;
    copy->tileDatas.resize(source.rowCount);
    for (std::uint32_t row = 0; row < source.rowCount; ++row) {
        auto& tiles = copy->tileDatas[row];
        tiles.reserve(source.columnCount);
        for (std::uint32_t column = 0; column < source.columnCount; ++column) {
            auto tile = std::make_shared<TileDataVO>();
            tile->rowIndex = static_cast<std::int32_t>(row);
            tile->columnIndex = static_cast<std::int32_t>(column);
            // A source without a tile at this cell gives an empty cell.
            tile->type = TileTypes::BLANK;
            if (const TileDataVO* from = source.tileAt(row, column)) {
                tile->type = from->type;
                tile->rotationMultiplier = from->rotationMultiplier;
                tile->isLocked = from->isLocked;
                tile->id = from->id;
            }
            tiles.push_back(std::move(tile));
        }
    }
    return copy;
}

std::int32_t WorldModel::getUniqueTileId() {
    // Goes round at the end of its 32-bit range like the saved int, without overflowing.
    _data->tileId = static_cast<std::int32_t>(static_cast<std::uint32_t>(_data->tileId) + 1u);
    return _data->tileId;
}

bool WorldModel::isThereNextLevelOnSameWorld(long long worldId, long long levelId) const {
    auto world = getWorldWithId(worldId);
    return world && levelId >= -1 && static_cast<long long>(world->levels.size()) > levelId + 1;
}

bool WorldModel::isThereNextLevel(long long worldId, long long levelId) const {
    if (isThereNextLevelOnSameWorld(worldId, levelId)) return true;
    auto next = getWorldWithId(worldId + 1);
    return next && !next->levels.empty();
}

}  // namespace qm
