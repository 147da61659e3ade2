/*
 * Forwards each game service request to one model, looked up anew for every call by current(), so
 * a changed platform name takes effect with the next request. The models sit in a map that shares
 * their ownership. A null answer from current() is the single sign that there is nobody to ask,
 * and every forwarding method tests it before the call.
 */
#include "corvex/gameservices/GameServicesManager.h"

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"

namespace qm {

// Starts the model at once, whether or not its platform is the current one and before any check
// that the library is initialized. A null model is stored but not started; current() then yields
// null for that platform, the same as for an unregistered one.
void GameServicesManager::registerModel(const std::string& platform,
                                        std::shared_ptr<IGameServicesModel> serviceModel) {
    _models[platform] = serviceModel;
    if (serviceModel) serviceModel->start();
}

IGameServicesModel* GameServicesManager::current() const {
    if (!APIManager::isInitialized) return nullptr;
    // Looks up with find, because operator[] would insert an empty entry and can't be used in a
    // const method.
    auto it = _models.find(CorvexConfig::platform);
    return it == _models.end() ? nullptr : it->second.get();
}

void GameServicesManager::signIn() {
    if (auto* m = current()) m->signIn();
}
void GameServicesManager::signOut() {
    if (auto* m = current()) m->signOut();
}
void GameServicesManager::showAllLeaderboards(const std::string& leaderboardId) {
    if (auto* m = current()) m->showAllLeaderboards(leaderboardId);
}
void GameServicesManager::showAchievements() {
    if (auto* m = current()) m->showAchievements();
}
void GameServicesManager::submitScore(const std::string& leaderboardId, int score,
                                      const std::string& scoreTag) {
    if (auto* m = current()) m->submitScore(leaderboardId, score, scoreTag);
}
void GameServicesManager::unlockAchievement(const std::string& achievementId) {
    if (auto* m = current()) m->unlockAchievement(achievementId);
}
void GameServicesManager::revealAchievement(const std::string& achievementId) {
    if (auto* m = current()) m->revealAchievement(achievementId);
}
void GameServicesManager::incrementAchievement(const std::string& achievementId, int numSteps) {
    if (auto* m = current()) m->incrementAchievement(achievementId, numSteps);
}
void GameServicesManager::loadAchievements(bool forceReload) {
    if (auto* m = current()) m->loadAchievements(forceReload);
}
void GameServicesManager::loadLeaderboards(const std::string& leaderboardId, bool forceReload) {
    if (auto* m = current()) m->loadLeaderboards(leaderboardId, forceReload);
}
void GameServicesManager::loadScores(const std::string& leaderboardId, int timeSpan, bool playerCentered,
                                     bool forceReload) {
    if (auto* m = current()) m->loadScores(leaderboardId, timeSpan, playerCentered, forceReload);
}
bool GameServicesManager::checkSignedIn() {
    auto* m = current();
    return m && m->checkSignedIn();
}

}  // namespace qm
