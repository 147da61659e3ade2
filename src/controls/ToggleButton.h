#pragma once

#include <memory>
#include <string>

#include "controls/ButtonBase.h"

namespace plat {
class Image;
class TextField;
}  // namespace plat

namespace qm {

// An on/off switch with a caption: the background, the on or off icon and the caption. Each tap
// flips `volume` between 1 (on) and 0 (off) before "triggered", so handlers read the new state.
class ToggleButton : public ButtonBase {
  public:
    ToggleButton(plat::TexturePtr backgroundTexture, plat::TexturePtr onIconTexture,
                 plat::TexturePtr offIconTexture, std::string caption, unsigned volume);

    unsigned volume() const { return _volume; }
    // Any value but 0 is on.
    void setVolume(unsigned volume);

    const std::shared_ptr<plat::Image>& icon() const { return _icon; }
    const std::shared_ptr<plat::TextField>& caption() const { return _caption; }

  protected:
    void onTapped() override;
    void showPressed(bool pressed) override;

  private:
    plat::TexturePtr _onIcon, _offIcon;
    std::shared_ptr<plat::Image> _skin, _icon;
    std::shared_ptr<plat::TextField> _caption;
    unsigned _volume = 1;
};

}  // namespace qm
