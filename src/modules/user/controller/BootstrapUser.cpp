#include "modules/user/controller/BootstrapUser.h"

#include "modules/user/controller/commands/AttemptGooglePlaySignInCMD.h"
#include "modules/user/controller/commands/AttemptSendHighScoreCMD.h"
#include "modules/user/controller/commands/ChangeDifficultyCMD.h"
#include "modules/user/controller/commands/SaveUserFacebookAvatarCMD.h"
#include "modules/user/controller/commands/TempScoreModelCoinAddCMD.h"
#include "modules/user/controller/commands/UpdateCoinCMD.h"
#include "modules/user/controller/commands/UpdateUserNameCMD.h"
#include "modules/user/controller/commands/UserCanceledSignInCMD.h"
#include "modules/user/controller/commands/UserSignedInCMD.h"
#include "modules/user/services/AvatarDownloader.h"
#include "modules/user/services/CorvexUserGameServices.h"
#include "platform/framework/CommandMap.h"

namespace qm {

void BootstrapUser::execute() {
    // UserModel is a singleton of the injector, created at its first injection.
    plat::Injector& injector = context().injector();
    injector.mapSingletonOf<AvatarDownloader, HttpAvatarDownloader>();
    injector.mapSingletonOf<UserGameServices, CorvexUserGameServices>();

    plat::CommandMap& map = context().commandMap();
    map.mapEvent<UpdateCoinCMD>(CoinEvent::ADD);
    map.mapEvent<UpdateCoinCMD>(CoinEvent::REMOVE);
    map.mapEvent<TempScoreModelCoinAddCMD>(CoinEvent::ADD_COIN_TO_SCORE_MODEL);
    map.mapEvent<UserCanceledSignInCMD>(UserEvent::USER_CANCELED_SIGN_IN);
    map.mapEvent<UserSignedInCMD>(UserEvent::USER_SIGNED_IN);
    map.mapEvent<AttemptGooglePlaySignInCMD>(UserEvent::ATTEMPT_SIGN_IN);
    map.mapEvent<AttemptSendHighScoreCMD>(UserEvent::ATTEMPT_SEND_HIGH_SCORE);
    map.mapEvent<ChangeDifficultyCMD>(UserEvent::CHANGE_DIFFICULTY);
    map.mapEvent<SaveUserFacebookAvatarCMD>(SaveEvent::FACEBOOK_AVATAR);
    // Mapped here, not heard by one screen: a name arriving while another screen shows is kept.
    map.mapEvent<UpdateUserNameCMD>(UserEvent::UPDATE_NAME);
}

}  // namespace qm
