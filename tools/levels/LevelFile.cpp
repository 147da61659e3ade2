#include "LevelFile.h"

#include <nlohmann/json.hpp>

#include "modules/level/model/TileTypes.h"

namespace levels {

using Json = nlohmann::ordered_json;

const std::vector<std::string>& topMembers() {
    static const std::vector<std::string> m = {"version", "levelSelectPipes", "worlds"};
    return m;
}
const std::vector<std::string>& worldMembers() {
    static const std::vector<std::string> m = {"id", "name", "levels"};
    return m;
}
const std::vector<std::string>& levelMembers() {
    static const std::vector<std::string> m = {"id",         "worldId",   "rowCount", "columnCount",
                                               "totalPoint", "totalTime", "pipes"};
    return m;
}
const std::vector<std::string>& tileMembers() {
    static const std::vector<std::string> m = {"type", "rInd", "cInd", "isLocked", "rotM"};
    return m;
}
const std::vector<std::string>& pathMembers() {
    static const std::vector<std::string> m = {"type",  "rInd",  "cInd",    "rotM",    "ind1", "ind2",
                                               "dInd1", "dInd2", "levelId", "worldId", "id",   "totalStar"};
    return m;
}

namespace {

bool flat(const Json& v) {
    if (!v.is_object()) return false;
    for (const auto& [k, m] : v.items())
        if (m.is_structured()) return false;
    return true;
}

void print(const Json& v, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    if (flat(v) || !v.is_structured()) {
        out += v.dump();
        return;
    }
    if (v.is_array()) {
        if (v.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += inner;
            print(v[i], indent + 2, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += pad + "]";
        return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (const auto& [k, m] : v.items()) {
        out += inner + Json(k).dump() + ": ";
        print(m, indent + 2, out);
        out += ++i < v.size() ? ",\n" : "\n";
    }
    out += pad + "}";
}

}  // namespace

std::string writeLevelFile(double version, const std::vector<std::shared_ptr<qm::WorldDataVO>>& worlds,
                           const std::vector<MapEntry>& path) {
    Json root = Json::object();
    if (version == static_cast<int>(version))
        root["version"] = static_cast<int>(version);
    else
        root["version"] = version;
    Json pipes = Json::array();
    for (const MapEntry& e : path) {
        Json j = Json::object();
        j["type"] = e.type;
        j["rInd"] = e.row;
        j["cInd"] = e.column;
        j["rotM"] = e.rotation;
        j["ind1"] = e.index1;
        j["ind2"] = e.index2;
        j["dInd1"] = e.direction1;
        j["dInd2"] = e.direction2;
        j["levelId"] = e.levelId;
        j["worldId"] = e.worldId;
        j["id"] = e.id;
        j["totalStar"] = e.totalStar;
        pipes.push_back(std::move(j));
    }
    root["levelSelectPipes"] = std::move(pipes);
    Json list = Json::array();
    for (const auto& world : worlds) {
        Json w = Json::object();
        w["id"] = world->id;
        w["name"] = world->name;
        Json levels = Json::array();
        for (const auto& level : world->levels) {
            Json l = Json::object();
            l["id"] = level->levelIndex;
            l["worldId"] = level->worldId;
            l["rowCount"] = level->rowCount;
            l["columnCount"] = level->columnCount;
            l["totalPoint"] = level->totalPoint;
            l["totalTime"] = level->totalTime;
            Json tiles = Json::array();
            for (std::uint32_t r = 0; r < level->rowCount; ++r)
                for (std::uint32_t c = 0; c < level->columnCount; ++c) {
                    const qm::TileDataVO* t = level->tileAt(r, c);
                    Json tile = Json::object();
                    tile["type"] = t ? t->type : qm::TileTypes::BLANK;
                    tile["rInd"] = r;
                    tile["cInd"] = c;
                    tile["isLocked"] = t && t->isLocked;
                    tile["rotM"] = t ? t->rotationMultiplier : 0;
                    tiles.push_back(std::move(tile));
                }
            l["pipes"] = std::move(tiles);
            levels.push_back(std::move(l));
        }
        w["levels"] = std::move(levels);
        list.push_back(std::move(w));
    }
    root["worlds"] = std::move(list);
    std::string out;
    print(root, 0, out);
    out += "\n";
    return out;
}

std::vector<MapEntry> mapEntriesOf(const qm::LevelSelectDataVO& path) {
    std::vector<MapEntry> out;
    for (const auto& p : path.sortedPipes) {
        MapEntry e;
        if (p) {
            e.type = p->type;
            e.row = p->rowIndex;
            e.column = p->columnIndex;
            e.rotation = p->rotationMultiplier;
            e.index1 = p->index1;
            e.index2 = p->index2;
            e.direction1 = p->direction1;
            e.direction2 = p->direction2;
            e.levelId = p->levelId;
            e.worldId = p->worldId;
            e.id = static_cast<int>(p->id);
            e.totalStar = p->totalStarInput;
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace levels
