#pragma once

#include <memory>

#include "controls/ButtonBase.h"

namespace plat {
class Image;
}

namespace qm {

// A two-state button: shows the on texture while on, the off texture while off. Each tap flips
// the state before "triggered". It starts on.
class SwitchButton : public ButtonBase {
  public:
    SwitchButton(plat::TexturePtr onTexture, plat::TexturePtr offTexture);

    bool isOn() const { return _on; }
    void setOn(bool on);
    const plat::TexturePtr& shownTexture() const;

  protected:
    void onTapped() override;
    void showPressed(bool pressed) override;

  private:
    plat::TexturePtr _onTexture, _offTexture;
    std::shared_ptr<plat::Image> _skin;
    bool _on = true;
};

}  // namespace qm
