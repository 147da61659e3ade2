#include "modules/level/loader/LevelFileCheck.h"

#include <map>

#include "modules/level/model/TileTypes.h"

namespace qm {

namespace {

std::string outside(const std::string& where, const char* what, long long value, std::size_t count) {
    return where + ": " + what + " " + std::to_string(value) + " is outside 0 to " +
           std::to_string(static_cast<long long>(count) - 1);
}

}  // namespace

std::string LevelFileCheck::refusal(const WorldModelDataVO& data) {
    std::string why = worldsRefusal(data);
    return why.empty() ? pathRefusal(data) : why;
}

std::string LevelFileCheck::worldsRefusal(const WorldModelDataVO& data) {
    const auto& worlds = data.allWorlds;
    if (worlds.empty()) return "it holds no worlds";
    std::map<std::uint32_t, std::size_t> worldAt;
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const std::string where = "worlds[" + std::to_string(w) + "]";
        if (!worlds[w]) return where + ": missing";
        const WorldDataVO& world = *worlds[w];
        if (world.id >= worlds.size()) return outside(where, "id", world.id, worlds.size());
        if (auto [it, fresh] = worldAt.emplace(world.id, w); !fresh)
            return where + ": id " + std::to_string(world.id) + " is also the id of worlds[" +
                   std::to_string(it->second) + "]";
        if (world.levels.empty()) return where + " (id " + std::to_string(world.id) + ") holds no levels";
        std::map<std::uint32_t, std::size_t> levelAt;
        for (std::size_t l = 0; l < world.levels.size(); ++l) {
            const std::string at = where + ".levels[" + std::to_string(l) + "]";
            if (!world.levels[l]) return at + ": missing";
            const LevelDataVO& level = *world.levels[l];
            if (level.levelIndex >= world.levels.size())
                return outside(at, "id", level.levelIndex, world.levels.size());
            if (auto [it, fresh] = levelAt.emplace(level.levelIndex, l); !fresh)
                return at + ": id " + std::to_string(level.levelIndex) + " is also the id of " + where +
                       ".levels[" + std::to_string(it->second) + "]";
            if (level.worldId >= worlds.size()) return outside(at, "worldId", level.worldId, worlds.size());
        }
    }
    return {};
}

namespace {

constexpr long long MAP_ROWS = 49;
constexpr long long MAP_COLUMNS = 6;

bool isMapPiece(unsigned type) {
    return type <= TileTypes::PIPE_WORLD_UNLOCK && type != TileTypes::BLANK;
}

const WorldDataVO* worldWithId(const WorldModelDataVO& data, long long id) {
    for (const auto& world : data.allWorlds)
        if (world && static_cast<long long>(world->id) == id) return world.get();
    return nullptr;
}

}  // namespace

std::string LevelFileCheck::pathRefusal(const WorldModelDataVO& data) {
    if (!data.levelSelect) return {};
    const auto& entries = data.levelSelect->sortedPipes;
    for (std::size_t p = 0; p < entries.size(); ++p) {
        const std::string where = "levelSelectPipes[" + std::to_string(p) + "]";
        if (!entries[p]) return where + ": missing";
        const LevelSelectTileDataVO& e = *entries[p];
        if (e.rowIndex < 0 || e.rowIndex >= MAP_ROWS) return outside(where, "rInd", e.rowIndex, MAP_ROWS);
        if (e.columnIndex < 0 || e.columnIndex >= MAP_COLUMNS)
            return outside(where, "cInd", e.columnIndex, MAP_COLUMNS);
        if (!isMapPiece(e.type)) return where + ": type " + std::to_string(e.type) + " has no piece on the map";
        if (e.type != TileTypes::PIPE_LEVEL && e.type != TileTypes::PIPE_WORLD_UNLOCK) continue;
        const WorldDataVO* world = worldWithId(data, e.worldId);
        if (!world) return where + ": worldId " + std::to_string(e.worldId) + " is none of the worlds";
        const auto levels = static_cast<long long>(world->levels.size());
        if (e.type == TileTypes::PIPE_LEVEL && (e.levelId < 0 || e.levelId >= levels))
            return outside(where, "levelId", e.levelId, world->levels.size());
    }
    return {};
}

}  // namespace qm
