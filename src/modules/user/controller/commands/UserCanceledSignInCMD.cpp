#include "modules/user/controller/commands/UserCanceledSignInCMD.h"

#include "modules/user/model/UserModel.h"

namespace qm {

void UserCanceledSignInCMD::execute() {
    UserModel& user = inject<UserModel>();
    user.setCancelSignInSession(user.sessionCounter());
    user.setUserCancelSignIn(true);
}

}  // namespace qm
