#pragma once

#include <memory>
#include <string>

#include "controls/ButtonBase.h"

namespace plat {
class Image;
class TextField;
}  // namespace plat

namespace qm {

// A buy button: the caption, the coin icon and the price in one centred row over the
// background ("Buy for" [coin] 5).
class BuyPowerupButton : public ButtonBase {
  public:
    BuyPowerupButton(plat::TexturePtr backgroundTexture, plat::TexturePtr coinTexture, std::string caption,
                     double price);

    double price() const { return _price; }
    const std::shared_ptr<plat::TextField>& captionField() const { return _caption; }
    const std::shared_ptr<plat::TextField>& priceField() const { return _priceField; }
    const std::shared_ptr<plat::Image>& coin() const { return _coin; }

  protected:
    void showPressed(bool pressed) override;

  private:
    double _price;
    std::shared_ptr<plat::Image> _skin, _coin;
    std::shared_ptr<plat::TextField> _caption, _priceField;
};

}  // namespace qm
