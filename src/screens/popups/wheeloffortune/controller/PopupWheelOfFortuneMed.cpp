#include "screens/popups/wheeloffortune/controller/PopupWheelOfFortuneMed.h"

#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "platform/core/ValueEvent.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"

namespace qm {

void PopupWheelOfFortuneMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupWheelOfFortuneVC>();
    initBaseContent(view);
    addViewListener(PopupWheelOfFortuneVC::ADD_COIN, &PopupWheelOfFortuneMed::onAddCoin);
    addViewListener(PopupWheelOfFortuneVC::ADD_POWERUP, &PopupWheelOfFortuneMed::onAddPowerup);
    view.addContent();
}

void PopupWheelOfFortuneMed::onAddCoin(plat::ValueEvent<WheelPrize>& e) {
    const WheelPrize& prize = e.data();
    CoinEvent add(CoinEvent::ADD, prize.amount > 0 ? static_cast<std::uint32_t>(prize.amount) : 0u);
    dispatch(add);
}

void PopupWheelOfFortuneMed::onAddPowerup(plat::ValueEvent<WheelPrize>& e) {
    const WheelPrize& prize = e.data();
    PowerUpEvent buy(PowerUpEvent::BUY, prize.type, prize.amount);
    dispatch(buy);
}

}  // namespace qm
