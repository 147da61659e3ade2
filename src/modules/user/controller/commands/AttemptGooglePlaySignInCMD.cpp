#include "modules/user/controller/commands/AttemptGooglePlaySignInCMD.h"

#include "modules/user/model/UserModel.h"
#include "modules/user/services/UserGameServices.h"

namespace qm {

void AttemptGooglePlaySignInCMD::execute() {
    UserModel& user = inject<UserModel>();
    // Launch N cancelled: N+1 and N+2 ask nothing, N+3 asks again. Computed wide, so a
    // counter near the int limit cannot wrap into "recent".
    const std::int64_t since = static_cast<std::int64_t>(user.sessionCounter()) - user.cancelSignInSession();
    if (user.isUserCancelSignIn() && since < 3) return;
    inject<UserGameServices>().signIn();
}

}  // namespace qm
