#include "modules/user/controller/commands/UpdateUserNameCMD.h"

#include "modules/db/controller/events/DbEvent.h"
#include "modules/user/model/UserModel.h"

namespace qm {

void UpdateUserNameCMD::execute() {
    inject<UserModel>().setUserName(event().userName);
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

}  // namespace qm
