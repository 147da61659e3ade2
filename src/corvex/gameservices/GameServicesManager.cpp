#include "corvex/gameservices/GameServicesManager.h"

#include "corvex/core/APIManager.h"
#include "platform/core/Log.h"

namespace qm {

void GameServicesManager::signIn() {
    if (!APIManager::isInitialized) return;
    plat::Log::line("GameServicesManager.signIn(): no game service in this build");
}

bool GameServicesManager::checkSignedIn() {
    return false;
}

void GameServicesManager::submitScore(const std::string& leaderboardId, int score) {
    if (!APIManager::isInitialized) return;
    plat::Log::line("GameServicesManager.submitScore(" + leaderboardId + ", " + std::to_string(score) +
                    "): no game service in this build");
}

void GameServicesManager::showAllLeaderboards(const std::string& leaderboardId) {
    if (!APIManager::isInitialized) return;
    plat::Log::line("GameServicesManager.showAllLeaderboards(" + leaderboardId +
                    "): no game service in this build");
}

}  // namespace qm
