#include "modules/level/controller/commands/UnlockNextLevelCMD.h"

#include "modules/level/model/WorldModel.h"
#include "modules/user/model/UserModel.h"

namespace qm {

void UnlockNextLevelCMD::execute() {
    UserModel& user = inject<UserModel>();
    const long long lastWorld = user.getLastUnlockedWorld();
    const long long lastLevel = user.getLastUnlockedLevel();
    const long long world = event().worldId();
    const long long level = event().levelId();
    if (world < lastWorld) return;  // a level of an earlier world was replayed
    if (world == lastWorld) {
        if (level == lastLevel && inject<WorldModel>().isThereNextLevelOnSameWorld(world, level))
            user.setLastUnlocked(static_cast<std::int32_t>(world), static_cast<std::int32_t>(level + 1));
        return;
    }
    user.setLastUnlocked(static_cast<std::int32_t>(world), static_cast<std::int32_t>(level));
}

}  // namespace qm
