#include "modules/level/controller/commands/SaveLevelCMD.h"

#include <any>
#include <memory>

#include "modules/level/model/WorldModel.h"
#include "platform/core/Log.h"

namespace qm {

void SaveLevelCMD::execute() {
    const WorldEvent& e = event();
    const auto* snapshot = std::any_cast<std::shared_ptr<LevelDataVO>>(&e.param());
    if (!snapshot || !*snapshot) {
        plat::Log::line("LevelEvent_SaveLevel without a level record was ignored");
        return;
    }
    WorldModel& worlds = inject<WorldModel>();
    // A board snapshot carries fixed numbers (world 1, 90 s, 5000 points) and the pieces' fill
    // state; the stored level keeps its own world, time and points and is saved dry.
    auto level = WorldModel::cloneLevelDataVO(**snapshot);
    auto world = worlds.getWorldWithId(e.worldId());
    if (world) level->worldId = world->id;
    if (auto stored = worlds.getLevel(e.worldId(), e.levelId())) {
        // An inserted level has no board and no numbers of its own yet: it belongs to its world.
        if (!stored->tileDatas.empty()) level->worldId = stored->worldId;
        if (stored->totalTime != 0) level->totalTime = stored->totalTime;
        if (stored->totalPoint != 0) level->totalPoint = stored->totalPoint;
    }
    worlds.saveLevel(e.worldId(), e.levelId(), level);
}

}  // namespace qm
