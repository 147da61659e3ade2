#include "modules/user/controller/commands/AttemptSendHighScoreCMD.h"

#include "modules/user/model/UserModel.h"
#include "modules/user/services/UserGameServices.h"

namespace qm {

void AttemptSendHighScoreCMD::execute() {
    UserGameServices& services = inject<UserGameServices>();
    if (!services.checkSignedIn()) return;
    services.submitScore(services.highScoreLeaderboard(), inject<UserModel>().getTotalScore());
}

}  // namespace qm
