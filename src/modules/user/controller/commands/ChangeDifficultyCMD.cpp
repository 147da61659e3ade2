#include "modules/user/controller/commands/ChangeDifficultyCMD.h"

#include "modules/user/model/UserModel.h"

namespace qm {

void ChangeDifficultyCMD::execute() {
    inject<UserModel>().setDifficulty(event().isHard);
}

}  // namespace qm
