#pragma once

#include <memory>

#include "controls/ButtonBase.h"

namespace plat {
class Image;
}

namespace qm {

// A background with an icon centred on it; the pressed background shows while it is pressed.
class IconButton : public ButtonBase {
  public:
    IconButton(plat::TexturePtr backgroundTexture, plat::TexturePtr iconTexture,
               plat::TexturePtr pressedBackgroundTexture = nullptr);

    const plat::TexturePtr& shownBackground() const;
    const std::shared_ptr<plat::Image>& icon() const { return _icon; }

  protected:
    void showPressed(bool pressed) override;

  private:
    plat::TexturePtr _background, _pressedBackground;
    std::shared_ptr<plat::Image> _skin, _icon;
};

}  // namespace qm
