#pragma once

#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace plat {
class TouchEvent;
}

namespace qm {

// What the game's button controls share: a tap (a touch that began on the control and ended over
// it) raises "triggered" while the control is enabled; a disabled control ignores touches, and a
// touch it ignored, or held when it was disabled, stays ignored to its end. While a touch holds
// it the control shows itself pressed, and lets go when the finger slides off.
class ButtonBase : public plat::Sprite {
  public:
    static inline const std::string TRIGGERED = "triggered";

    ~ButtonBase() override;

    bool enabled() const { return _enabled; }
    void setEnabled(bool on);
    bool isPressed() const { return _pressed; }

    // Acts as a tap would (keyboard shortcuts, tests); nothing while disabled.
    void trigger();

  protected:
    ButtonBase();

    // Runs on a tap before "triggered" is raised, so handlers see its effect.
    virtual void onTapped() {}
    virtual void showPressed(bool pressed) { (void)pressed; }
    virtual void showEnabled(bool enabled) { (void)enabled; }

    // A missing texture still gives the control a size to be tapped and laid out by.
    static plat::TexturePtr orEmpty(plat::TexturePtr texture);
    // `rgb` multiplied channel by channel with a darker grey: the pressed look of a control
    // without a pressed texture.
    static std::uint32_t pressedTint(std::uint32_t rgb);

  private:
    void onTouch(plat::TouchEvent& e);
    void setPressed(bool pressed);

    bool _enabled = true;
    bool _pressed = false;
    // A touch began on it while enabled and has not ended (nor been dropped by a disable).
    bool _held = false;
};

}  // namespace qm
