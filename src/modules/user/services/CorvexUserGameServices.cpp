#include "modules/user/services/CorvexUserGameServices.h"

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"

namespace qm {

void CorvexUserGameServices::signIn() {
    APIManager::instance().gameServiceManager().signIn();
}

bool CorvexUserGameServices::checkSignedIn() {
    return APIManager::instance().gameServiceManager().checkSignedIn();
}

void CorvexUserGameServices::submitScore(const std::string& leaderboardId, int score) {
    APIManager::instance().gameServiceManager().submitScore(leaderboardId, score);
}

std::string CorvexUserGameServices::highScoreLeaderboard() const {
    return CorvexConfig::HIGH_SCORE_LEADER_BOARD;
}

}  // namespace qm
