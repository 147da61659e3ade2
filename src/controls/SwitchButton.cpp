#include "controls/SwitchButton.h"

#include "platform/display/Image.h"

namespace qm {

SwitchButton::SwitchButton(plat::TexturePtr onTexture, plat::TexturePtr offTexture)
    : _onTexture(orEmpty(std::move(onTexture))),
      _offTexture(offTexture ? std::move(offTexture) : _onTexture) {
    _skin = addChild(std::make_shared<plat::Image>(_onTexture));
}

void SwitchButton::setOn(bool on) {
    _on = on;
    _skin->setTexture(_on ? _onTexture : _offTexture);
}

const plat::TexturePtr& SwitchButton::shownTexture() const {
    return _skin->texture();
}

void SwitchButton::onTapped() {
    setOn(!_on);
}

void SwitchButton::showPressed(bool pressed) {
    _skin->setColor(pressed ? pressedTint(0xffffff) : 0xffffff);
}

}  // namespace qm
