#pragma once

#include <memory>
#include <string>

#include "controls/ButtonBase.h"

namespace plat {
class Image;
class TextField;
}  // namespace plat

namespace qm {

// An offer button: the background with the offer's icon and text, its price with the unit on
// the right, and two optional corner decorations (a badge on the left, a discount on the right),
// each a texture with a text on it. In its video form (`isVideo`) the offer is a free rewarded
// video: the video icon takes the price's place and no price shows, whatever price was given.
class StoreButton : public ButtonBase {
  public:
    StoreButton(plat::TexturePtr backgroundTexture, plat::TexturePtr iconTexture, std::string text,
                std::string price, std::string priceUnit, plat::TexturePtr badgeTexture = nullptr,
                std::string badgeText = "", plat::TexturePtr discountTexture = nullptr,
                std::string discountText = "", bool isVideo = false,
                plat::TexturePtr videoIconTexture = nullptr);

    bool isVideo() const { return _isVideo; }
    const std::shared_ptr<plat::TextField>& textField() const { return _text; }
    // Null in the video form.
    const std::shared_ptr<plat::TextField>& priceField() const { return _price; }
    const std::shared_ptr<plat::Image>& videoIcon() const { return _videoIcon; }

  protected:
    void showPressed(bool pressed) override;

  private:
    void addDecoration(plat::TexturePtr texture, std::string text, bool left);

    bool _isVideo;
    std::shared_ptr<plat::Image> _skin, _icon, _videoIcon;
    std::shared_ptr<plat::TextField> _text, _price;
};

}  // namespace qm
