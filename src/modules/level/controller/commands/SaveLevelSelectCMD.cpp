#include "modules/level/controller/commands/SaveLevelSelectCMD.h"

#include <any>
#include <memory>
#include <nlohmann/json.hpp>

#include "modules/level/model/TileTypes.h"
#include "modules/level/model/WorldModel.h"
#include "platform/core/Log.h"

namespace qm {

void SaveLevelSelectCMD::execute() {
    const auto* param = std::any_cast<std::shared_ptr<LevelSelectDataVO>>(&event().param());
    if (!param || !*param) {
        plat::Log::line("LevelEvent_SaveLevelSelect without a path record was ignored");
        return;
    }
    LevelSelectDataVO& path = **param;
    const std::size_t places = path.pipeCount > 0 ? static_cast<std::size_t>(path.pipeCount) : 0;
    path.sortedPipes.assign(places, nullptr);
    auto place = [&](std::int32_t index, const std::shared_ptr<LevelSelectTileDataVO>& entry) {
        if (index >= 0 && static_cast<std::size_t>(index) < places)
            path.sortedPipes[static_cast<std::size_t>(index)] = entry;
    };
    for (const auto& [position, entry] : path.tempPipes) {
        if (!entry) continue;
        place(entry->index1, entry);
        if (TileTypes::isDouble(entry->type)) place(entry->index2, entry);
    }
    for (const auto& entry : path.sortedPipes) {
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
        plat::Log::line(j.dump());
    }
    inject<WorldModel>().saveLevelSelect(*param);
}

}  // namespace qm
