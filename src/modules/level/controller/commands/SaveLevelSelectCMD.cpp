#include "modules/level/controller/commands/SaveLevelSelectCMD.h"

#include <any>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "modules/level/model/TileTypes.h"
#include "modules/level/model/WorldModel.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/core/Log.h"
#include "screens/popups/alert/model/PopupAlertDataVO.h"

namespace qm {

namespace {

using Entry = std::shared_ptr<LevelSelectTileDataVO>;

// Every placed piece once: those of tempPipes and those of the grid. Two pieces given the same
// position share one key of tempPipes, so the grid is what still knows of the one overwritten.
std::vector<Entry> placedEntries(const LevelSelectDataVO& path) {
    std::vector<Entry> entries;
    std::set<const LevelSelectTileDataVO*> seen;
    auto add = [&](const Entry& e) {
        if (e && e->type != TileTypes::BLANK && seen.insert(e.get()).second) entries.push_back(e);
    };
    for (const auto& [position, entry] : path.tempPipes) add(entry);
    for (const auto& row : path.tileDatas)
        for (const auto& tile : row) add(std::dynamic_pointer_cast<LevelSelectTileDataVO>(tile));
    return entries;
}

std::vector<std::int32_t> positionsOf(const LevelSelectTileDataVO& e) {
    if (TileTypes::isDouble(e.type)) return {e.index1, e.index2};
    return {e.index1};
}

std::string cellOf(const LevelSelectTileDataVO& e) {
    return "row " + std::to_string(e.rowIndex) + ", column " + std::to_string(e.columnIndex);
}

}  // namespace

std::string SaveLevelSelectCMD::numberingProblem(const LevelSelectDataVO& path) {
    const std::int64_t count = path.pipeCount;
    if (count <= 0) return "the path is empty";
    std::map<std::int64_t, int> uses;
    std::vector<std::string> problems;
    for (const Entry& e : placedEntries(path)) {
        for (std::int32_t p : positionsOf(*e)) {
            if (p < 0 || p >= count)
                problems.push_back("the piece at " + cellOf(*e) + " has position " + std::to_string(p) +
                                   ", outside 0 to " + std::to_string(count - 1));
            else
                ++uses[p];
        }
    }
    for (std::int64_t p = 0; p < count; ++p) {
        const int n = uses.count(p) ? uses[p] : 0;
        if (n == 0) problems.push_back("no piece has position " + std::to_string(p));
        if (n > 1) problems.push_back("position " + std::to_string(p) + " is given " + std::to_string(n) + " times");
    }
    std::string text;
    // The first few are enough to find the mistake.
    for (std::size_t i = 0; i < problems.size() && i < 3; ++i) text += (i ? "; " : "") + problems[i];
    if (problems.size() > 3) text += "; and " + std::to_string(problems.size() - 3) + " more";
    return text;
}

void SaveLevelSelectCMD::sortPipes(LevelSelectDataVO& path) {
    const std::size_t places = path.pipeCount > 0 ? static_cast<std::size_t>(path.pipeCount) : 0;
    path.sortedPipes.assign(places, nullptr);
    for (const Entry& e : placedEntries(path))
        for (std::int32_t p : positionsOf(*e))
            if (p >= 0 && static_cast<std::size_t>(p) < places) path.sortedPipes[static_cast<std::size_t>(p)] = e;
}

std::string SaveLevelSelectCMD::printPath(const LevelSelectDataVO& path) {
    std::string line;
    for (const Entry& entry : path.sortedPipes) {
        if (!entry) continue;
        nlohmann::ordered_json j;
        j["type"] = entry->type;
        j["rInd"] = entry->rowIndex;
        j["cInd"] = entry->columnIndex;
        j["rotM"] = entry->rotationMultiplier;
        j["ind1"] = entry->index1;
        j["ind2"] = entry->index2;
        j["dInd1"] = entry->direction1;
        j["dInd2"] = entry->direction2;
        j["levelId"] = entry->levelId;
        j["worldId"] = entry->worldId;
        j["id"] = entry->id;
        j["totalStar"] = entry->totalStarInput;
        line += j.dump() + ",";
    }
    return line;
}

void SaveLevelSelectCMD::refuse(const std::string& problem) {
    plat::Log::line("The map path was not saved (the stored path stays): " + problem);
    auto alert = std::make_shared<PopupAlertDataVO>();
    alert->header = NOT_SAVED_HEADER;
    alert->alert = problem;
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::ALERT, alert);
    dispatch(show);
}

void SaveLevelSelectCMD::execute() {
    const auto* param = std::any_cast<std::shared_ptr<LevelSelectDataVO>>(&event().param());
    if (!param || !*param) {
        plat::Log::line("LevelEvent_SaveLevelSelect without a path record was ignored");
        return;
    }
    LevelSelectDataVO& path = **param;
    if (std::string problem = numberingProblem(path); !problem.empty()) {
        refuse(problem);
        return;
    }
    sortPipes(path);
    plat::Log::line(printPath(path));
    inject<WorldModel>().saveLevelSelect(*param);
}

}  // namespace qm
