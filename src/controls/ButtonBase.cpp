#include "controls/ButtonBase.h"

#include "platform/input/TouchEvent.h"

namespace qm {

ButtonBase::ButtonBase() {
    addEventListener(plat::TouchEvent::TOUCH, this, &ButtonBase::onTouch);
}

ButtonBase::~ButtonBase() = default;

void ButtonBase::setEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    if (!on) {
        _held = false;
        setPressed(false);
    }
    showEnabled(on);
}

void ButtonBase::trigger() {
    if (!_enabled) return;
    // A handler may take the control off the display and drop the last reference to it.
    auto keep = weak_from_this().lock();
    onTapped();
    dispatchEventWith(TRIGGERED);
}

plat::TexturePtr ButtonBase::orEmpty(plat::TexturePtr texture) {
    return texture ? texture : plat::Texture::solid(1, 1, 0x00000000);
}

std::uint32_t ButtonBase::pressedTint(std::uint32_t rgb) {
    auto channel = [rgb](int shift) { return (((rgb >> shift) & 0xff) * 0xb4 / 0xff) << shift; };
    return channel(16) | channel(8) | channel(0);
}

void ButtonBase::setPressed(bool pressed) {
    if (_pressed == pressed) return;
    _pressed = pressed;
    showPressed(pressed);
}

void ButtonBase::onTouch(plat::TouchEvent& e) {
    if (!_enabled) return;
    plat::Touch* t = e.getTouch(this);
    if (!t) return;
    switch (t->phase()) {
        case plat::TouchPhase::Began:
            _held = true;
            setPressed(true);
            break;
        case plat::TouchPhase::Moved:
            if (_held) setPressed(t->isOver(this));
            break;
        case plat::TouchPhase::Ended: {
            const bool held = _held;
            _held = false;
            setPressed(false);
            if (held && e.endedOver(this)) trigger();
            break;
        }
        default:
            break;
    }
}

}  // namespace qm
