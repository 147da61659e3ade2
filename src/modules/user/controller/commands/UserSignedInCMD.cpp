#include "modules/user/controller/commands/UserSignedInCMD.h"

#include "modules/user/model/UserModel.h"

namespace qm {

void UserSignedInCMD::execute() {
    inject<UserModel>().setUserCancelSignIn(false);
}

}  // namespace qm
