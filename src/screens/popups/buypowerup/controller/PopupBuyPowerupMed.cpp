#include "screens/popups/buypowerup/controller/PopupBuyPowerupMed.h"

#include "modules/db/controller/SaveGroup.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "platform/core/ValueEvent.h"
#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"

namespace qm {

void PopupBuyPowerupMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupBuyPowerupVC>();
    initBaseContent(view);
    addViewListener(PopupBuyPowerupVC::BUY_POWERUP, &PopupBuyPowerupMed::onBuyPowerup);
    view.addContent();
}

void PopupBuyPowerupMed::onBuyPowerup(plat::ValueEvent<int>& e) {
    // The popup has closed with the first purchase; its mediator hears taps until the frame ends.
    if (_bought) return;
    const int type = e.data();
    const int held = userModel().getUserCoins();
    if (held < PopupBuyPowerupVC::PRICE) {
        plat::Log::line("PopupBuyPowerup: " + std::to_string(held) + " coins held, " +
                        std::to_string(PopupBuyPowerupVC::PRICE) + " needed; nothing bought");
        return;
    }
    _bought = true;
    close();
    // The power-up and its price reach the file in one commit, never one without the other.
    SaveGroup group(injector());
    PowerUpEvent buy(PowerUpEvent::BUY, type, 1);
    dispatch(buy);
    CoinEvent pay(CoinEvent::REMOVE, PopupBuyPowerupVC::PRICE);
    dispatch(pay);
    group.end();
}

}  // namespace qm
