#include "screens/popups/unlockworld/controller/PopupUnlockWorldMed.h"

#include "modules/db/controller/SaveGroup.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "screens/popups/unlockworld/view/PopupUnlockWorldVC.h"

namespace qm {

void PopupUnlockWorldMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupUnlockWorldVC>();
    initBaseContent(view);
    addViewListener(PopupUnlockWorldVC::UNLOCK_WORLD, &PopupUnlockWorldMed::onUnlock);
    view.addContent();
}

void PopupUnlockWorldMed::onUnlock(plat::Event&) {
    // One purchase per popup: a second tap before it has gone would pay twice.
    if (_unlocked) return;
    const PopupUnlockWorldDataVO& data = *viewAs<PopupUnlockWorldVC>().data();
    if (static_cast<long long>(userModel().getUserCoins()) < static_cast<long long>(data.coinAmount)) return;
    _unlocked = true;
    {
        // The opened world and its price reach the file in one commit.
        SaveGroup group(injector());
        UnlockWorldEvent unlock(UnlockWorldEvent::UNLOCK, data.worldId, data.unlockStarAmount, data.coinAmount);
        dispatch(unlock);
        CoinEvent pay(CoinEvent::REMOVE, data.coinAmount);
        dispatch(pay);
    }
    ScreenPopupEvent closeTop(ScreenPopupEvent::CLOSE_POPUP);
    dispatch(closeTop);
}

}  // namespace qm
