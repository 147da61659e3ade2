#include "corvex/gameservices/extension/LocalLeaderboardStore.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"

namespace qm {

namespace {

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool LocalLeaderboardStore::isValidId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::string LocalLeaderboardStore::displayName(const std::string& id) {
    return id == CorvexConfig::HIGH_SCORE_LEADER_BOARD ? "High Score" : "Leaderboard";
}

std::filesystem::path LocalLeaderboardStore::fileFor(const std::string& id) {
    return plat::Folders::inStorage("corvex-leaderboard-" + id + ".json");
}

std::vector<LocalLeaderboardStore::Row> LocalLeaderboardStore::load(const std::string& id) const {
    std::vector<Row> rows;
    if (!isValidId(id)) return rows;
    const auto file = fileFor(id);
    if (!plat::FileIO::isFile(file)) return rows;
    plat::Bytes bytes;
    std::string error;
    nlohmann::json doc;
    if (plat::FileIO::readFile(file, bytes, error, 1u << 20))
        doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const bool usable = doc.is_object() && doc.contains("scores") && doc["scores"].is_array();
    if (!usable) {
        plat::Log::line("Leaderboard stand-in: " + file.filename().string() +
                        " does not read back; kept aside");
        std::filesystem::path aside = file;
        aside += ".bad";
        plat::FileIO::writeFileAtomic(aside, bytes, error);
        return rows;
    }
    for (const auto& s : doc["scores"]) {
        if (!s.is_object() || !s.contains("score") || !s["score"].is_number_integer()) continue;
        rows.push_back(
            Row{textOf(s, "playerId"), textOf(s, "player"), s["score"].get<long long>(), textOf(s, "time")});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    return rows;
}

bool LocalLeaderboardStore::submit(const std::string& id, const Row& row, std::string& error) const {
    if (!isValidId(id)) {
        error = "no such leaderboard";
        return false;
    }
    std::vector<Row> rows = load(id);
    auto mine =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.playerId == row.playerId; });
    if (mine == rows.end())
        rows.push_back(row);
    else if (row.score > mine->score)
        *mine = row;
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    if (rows.size() > MAX_ROWS) rows.resize(MAX_ROWS);
    nlohmann::json scores = nlohmann::json::array();
    for (const Row& r : rows)
        scores.push_back(
            {{"playerId", r.playerId}, {"player", r.player}, {"score", r.score}, {"time", r.time}});
    const std::string text = nlohmann::json{{"leaderboardId", id}, {"scores", scores}}.dump(
        2, ' ', false, nlohmann::json::error_handler_t::replace);
    return plat::FileIO::writeFileAtomic(fileFor(id), text.data(), text.size(), error);
}

}  // namespace qm
