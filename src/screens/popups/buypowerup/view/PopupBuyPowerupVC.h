#pragma once

#include <memory>
#include <string>

#include "modules/powerup/model/PowerUpDataVO.h"
#include "screens/PopupBaseVC.h"

namespace qm {

class BuyPowerupButton;

// Sells one power-up of a kind for 5 coins: its name, picture with the count, description and
// the buy button.
class PopupBuyPowerupVC : public PopupBaseVC {
  public:
    static constexpr int PRICE = 5;
    // plat::ValueEvent<int> with the power-up type.
    static inline const std::string BUY_POWERUP = "PopupBuyPowerup_BuyPowerup";

    explicit PopupBuyPowerupVC(std::shared_ptr<PowerUpDataVO> data);

    void addContent();
    const std::shared_ptr<PowerUpDataVO>& data() const { return _data; }
    const std::shared_ptr<plat::TextField>& title() const { return _title; }
    const std::shared_ptr<plat::TextField>& countText() const { return _count; }
    const std::shared_ptr<plat::Sprite>& picture() const { return _picture; }
    const std::shared_ptr<plat::TextField>& description() const { return _description; }
    const std::shared_ptr<BuyPowerupButton>& buyButton() const { return _buy; }

  private:
    std::shared_ptr<PowerUpDataVO> _data;
    std::shared_ptr<plat::TextField> _title, _count, _description;
    std::shared_ptr<plat::Sprite> _picture;
    std::shared_ptr<BuyPowerupButton> _buy;
};

}  // namespace qm
