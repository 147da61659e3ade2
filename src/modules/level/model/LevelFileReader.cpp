#include "modules/level/model/LevelFileReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "modules/level/model/TileTypes.h"

namespace qm {

namespace {

using json = nlohmann::json;

struct Reject : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr long long kLargest = std::numeric_limits<std::int32_t>::max();

// A whole number from `lo` to `hi`; a missing member gives 0.
long long wholeNumber(const json& object, const char* key, const std::string& where, long long lo = 0,
                      long long hi = kLargest) {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    const json& v = *it;
    const std::string at = where + "." + key;
    long long n = 0;
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(kLargest))
                throw Reject(at + ": " + v.dump() + " is too large");
            n = static_cast<long long>(u);
        } else {
            n = v.get<long long>();
        }
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d))
            throw Reject(at + ": " + v.dump() + " is not a whole number");
        if (std::fabs(d) > static_cast<double>(kLargest))
            throw Reject(at + ": " + v.dump() + " is too large");
        n = static_cast<long long>(d);
    } else {
        throw Reject(at + ": " + v.dump() + " is not a number");
    }
    if (n < lo || n > hi)
        throw Reject(at + ": " + std::to_string(n) + " is outside " + std::to_string(lo) + " to " +
                     std::to_string(hi));
    return n;
}

bool lockFlag(const json& object, const std::string& where) {
    auto it = object.find("isLocked");
    if (it == object.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) {
        const double d = it->get<double>();
        if (d == 0) return false;
        if (d == 1) return true;
    }
    throw Reject(where + ".isLocked: " + it->dump() + " is neither true, false nor 0");
}

const json& arrayMember(const json& object, const char* key, const std::string& where, bool& present) {
    static const json kEmpty = json::array();
    auto it = object.find(key);
    present = it != object.end();
    if (!present) return kEmpty;
    if (!it->is_array()) throw Reject(where + key + ": not a list");
    return *it;
}

void requireObject(const json& v, const std::string& where) {
    if (!v.is_object()) throw Reject(where + ": not an object");
}

std::shared_ptr<LevelSelectTileDataVO> readPathEntry(const json& j, const std::string& where) {
    requireObject(j, where);
    auto e = std::make_shared<LevelSelectTileDataVO>();
    e->type = static_cast<std::uint32_t>(wholeNumber(j, "type", where, 0, TileTypes::LAST_CODE));
    e->rowIndex = static_cast<std::int32_t>(wholeNumber(j, "rInd", where));
    e->columnIndex = static_cast<std::int32_t>(wholeNumber(j, "cInd", where));
    e->rotationMultiplier = static_cast<std::uint32_t>(wholeNumber(j, "rotM", where, 0, 3));
    e->index1 = static_cast<std::int32_t>(wholeNumber(j, "ind1", where));
    e->index2 = static_cast<std::int32_t>(wholeNumber(j, "ind2", where));
    e->direction1 = static_cast<std::int32_t>(wholeNumber(j, "dInd1", where, 0, 3));
    e->direction2 = static_cast<std::int32_t>(wholeNumber(j, "dInd2", where, 0, 3));
    e->levelId = static_cast<std::int32_t>(wholeNumber(j, "levelId", where));
    e->worldId = static_cast<std::int32_t>(wholeNumber(j, "worldId", where));
    e->id = static_cast<std::uint32_t>(wholeNumber(j, "id", where));
    e->totalStarInput = static_cast<std::int32_t>(wholeNumber(j, "totalStar", where));
    // Position 1 first, then position 2: for a single pipe (ind2 0) at position 0, dInd2 stands.
    e->directionDic[e->index1] = e->direction1;
    e->directionDic[e->index2] = e->direction2;
    return e;
}

std::shared_ptr<LevelDataVO> readLevel(const json& j, const std::string& where) {
    requireObject(j, where);
    auto level = std::make_shared<LevelDataVO>();
    level->levelIndex = static_cast<std::uint32_t>(wholeNumber(j, "id", where));
    level->worldId = static_cast<std::uint32_t>(wholeNumber(j, "worldId", where));
    level->rowCount = static_cast<std::uint32_t>(wholeNumber(j, "rowCount", where));
    level->columnCount = static_cast<std::uint32_t>(wholeNumber(j, "columnCount", where));
    level->totalPoint = static_cast<std::uint32_t>(wholeNumber(j, "totalPoint", where));
    level->totalTime = static_cast<std::uint32_t>(wholeNumber(j, "totalTime", where));
    if (level->rowCount != LevelFileReader::BOARD_ROWS ||
        level->columnCount != LevelFileReader::BOARD_COLUMNS)
        throw Reject(where + ": a board of " + std::to_string(level->rowCount) + " x " +
                     std::to_string(level->columnCount) + " instead of " +
                     std::to_string(LevelFileReader::BOARD_ROWS) + " x " +
                     std::to_string(LevelFileReader::BOARD_COLUMNS));
    bool present = false;
    const json& pipes = arrayMember(j, "pipes", where + ".", present);
    const std::size_t cells = static_cast<std::size_t>(level->rowCount) * level->columnCount;
    if (pipes.size() != cells)
        throw Reject(where + ".pipes: " + std::to_string(pipes.size()) + " tiles for " +
                     std::to_string(cells) + " cells");
    level->tileDatas.assign(level->rowCount, {});
    for (std::size_t k = 0; k < cells; ++k) {
        const json& t = pipes[k];
        const std::string at = where + ".pipes[" + std::to_string(k) + "]";
        requireObject(t, at);
        auto tile = std::make_shared<TileDataVO>();
        tile->id = static_cast<std::uint32_t>(k);
        tile->type = static_cast<std::uint32_t>(wholeNumber(t, "type", at, 0, TileTypes::LAST_CODE));
        tile->rowIndex = static_cast<std::int32_t>(wholeNumber(t, "rInd", at));
        tile->columnIndex = static_cast<std::int32_t>(wholeNumber(t, "cInd", at));
        tile->isLocked = lockFlag(t, at);
        tile->rotationMultiplier = static_cast<std::uint32_t>(wholeNumber(t, "rotM", at, 0, 3));
        // Placed by order: "rInd" and "cInd" are kept but not trusted for the position.
        level->tileDatas[k / level->columnCount].push_back(std::move(tile));
    }
    return level;
}

}  // namespace

std::shared_ptr<WorldModelDataVO> LevelFileReader::parse(const std::string& text, std::string& error) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "the text is not JSON";
        return nullptr;
    }
    try {
        requireObject(root, "the file");
        auto data = std::make_shared<WorldModelDataVO>();
        if (auto v = root.find("version"); v != root.end()) {
            if (!v->is_number()) throw Reject("version: " + v->dump() + " is not a number");
            data->version = v->get<double>();
            if (!std::isfinite(data->version) || data->version < 0)
                throw Reject("version: " + v->dump() + " is not allowed");
        }
        bool present = false;
        auto path = std::make_shared<LevelSelectDataVO>();
        const json& entries = arrayMember(root, "levelSelectPipes", "", present);
        for (std::size_t i = 0; i < entries.size(); ++i)
            path->sortedPipes.push_back(
                readPathEntry(entries[i], "levelSelectPipes[" + std::to_string(i) + "]"));
        const json& worlds = arrayMember(root, "worlds", "", present);
        for (std::size_t w = 0; w < worlds.size(); ++w) {
            const std::string where = "worlds[" + std::to_string(w) + "]";
            const json& jw = worlds[w];
            requireObject(jw, where);
            auto world = std::make_shared<WorldDataVO>();
            world->id = static_cast<std::uint32_t>(wholeNumber(jw, "id", where));
            if (auto name = jw.find("name"); name != jw.end() && !name->is_null()) {
                if (!name->is_string()) throw Reject(where + ".name: not a text");
                world->name = name->get<std::string>();
            }
            const json& levels = arrayMember(jw, "levels", where + ".", present);
            for (std::size_t l = 0; l < levels.size(); ++l)
                world->levels.push_back(readLevel(levels[l], where + ".levels[" + std::to_string(l) + "]"));
            data->allWorlds.push_back(std::move(world));
        }
        data->levelSelect = std::move(path);
        return data;
    } catch (const Reject& r) {
        error = r.what();
    } catch (const json::exception& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace qm
