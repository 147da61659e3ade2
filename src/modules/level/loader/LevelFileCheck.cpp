#include "modules/level/loader/LevelFileCheck.h"

#include <map>

namespace qm {

namespace {

std::string outside(const std::string& where, const char* what, long long value, std::size_t count) {
    return where + ": " + what + " " + std::to_string(value) + " is outside 0 to " +
           std::to_string(static_cast<long long>(count) - 1);
}

}  // namespace

std::string LevelFileCheck::refusal(const WorldModelDataVO& data) {
    return worldsRefusal(data);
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

}  // namespace qm
