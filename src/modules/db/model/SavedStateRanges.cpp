#include "modules/db/model/SavedStateRanges.h"

#include <algorithm>
#include <string>

#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"

namespace qm {

namespace {

// Clamps one value to lo..hi, with a line naming the field when it moves.
template <typename T>
void clampField(T& value, long long lo, long long hi, const std::string& field, int& changed) {
    const auto was = static_cast<long long>(value);
    const long long now = std::clamp(was, lo, hi);
    if (now == was) return;
    value = static_cast<T>(now);
    ++changed;
    plat::Log::line("Save: " + field + " " + std::to_string(was) + " is outside " + std::to_string(lo) + " to " +
                    std::to_string(hi) + "; " + std::to_string(now) + " is used");
}

constexpr long long kIntMax = 2147483647;

// The last level number of a world, or -1 when the world is not there.
long long lastLevelOf(const WorldModelDataVO& worlds, long long worldId) {
    for (const auto& w : worlds.allWorlds)
        if (w && static_cast<long long>(w->id) == worldId) return static_cast<long long>(w->levels.size()) - 1;
    return -1;
}

void progress(UserModelData& user, const WorldModelDataVO& worlds, int& changed) {
    // Only against worlds that the save holds (before the level file's take-over it holds none).
    if (worlds.allWorlds.empty()) {
        clampField(user.lastUnlockedWorld, 0, kIntMax, "lastUnlockedWorld", changed);
        clampField(user.lastUnlockedLevel, 0, kIntMax, "lastUnlockedLevel", changed);
        clampField(user.lastFilledWorld, -1, kIntMax, "lastFilledWorld", changed);
        clampField(user.lastFilledLevel, -1, kIntMax, "lastFilledLevel", changed);
        return;
    }
    const long long lastWorld = static_cast<long long>(worlds.allWorlds.size()) - 1;
    clampField(user.lastUnlockedWorld, 0, lastWorld, "lastUnlockedWorld", changed);
    clampField(user.lastUnlockedLevel, 0, std::max(0LL, lastLevelOf(worlds, user.lastUnlockedWorld)),
               "lastUnlockedLevel", changed);
    clampField(user.lastFilledWorld, -1, lastWorld, "lastFilledWorld", changed);
    clampField(user.lastFilledLevel, -1, lastLevelOf(worlds, user.lastFilledWorld), "lastFilledLevel", changed);
}

}  // namespace

int SavedStateRanges::bringIntoRange(GameStateDataVO& state) {
    int changed = 0;
    if (auto& user = state.userModelData) {
        clampField(user->coins, 0, kIntMax, "coins", changed);
        clampField(user->sessionCounter, 0, kIntMax, "sessionCounter", changed);
        clampField(user->userSignInCancelSession, 0, kIntMax, "userSignInCancelSession", changed);
        // As a rename keeps it: a huge stored name would hold up every view that shows it.
        if (std::string cut = UserModel::cutUserName(user->userName); cut.size() < user->userName.size()) {
            plat::Log::line("Save: userName of " + std::to_string(user->userName.size()) +
                            " bytes is longer than " + std::to_string(UserModel::kMaxUserNameLength) +
                            " characters; it is cut");
            user->userName = std::move(cut);
            ++changed;
        }
        static const WorldModelDataVO kNoWorlds;
        progress(*user, state.worldModelData ? *state.worldModelData : kNoWorlds, changed);
        for (auto& [world, levels] : user->levelData)
            for (auto& [level, stat] : levels) {
                if (!stat) continue;
                const std::string at = "levelData[" + std::to_string(world) + "][" + std::to_string(level) + "].";
                clampField(stat->starCount, 0, 3, at + "starCount", changed);
                clampField(stat->highScore, 0, kIntMax, at + "highScore", changed);
            }
    }
    if (auto& powerUps = state.powerUpModelData)
        for (auto& p : powerUps->powerUpVector)
            if (p) clampField(p->count, 0, kIntMax, "power-up " + std::to_string(p->type) + " count", changed);
    if (auto& sound = state.soundModelData) {
        clampField(sound->musicVolume, 0, 1, "musicVolume", changed);
        clampField(sound->sfxVolume, 0, 1, "sfxVolume", changed);
    }
    return changed;
}

}  // namespace qm
