#include "controls/IconButton.h"

#include "platform/display/Image.h"

namespace qm {

namespace {

// The backgrounds draw their face above a lip along the bottom edge: the icon sits on the face's
// middle, a little above the texture's, and goes down with the face when pressed.
constexpr double ICON_LIFT = 4;
constexpr double PRESS_DEPTH = 6;

}  // namespace

IconButton::IconButton(plat::TexturePtr backgroundTexture, plat::TexturePtr iconTexture,
                       plat::TexturePtr pressedBackgroundTexture)
    : _background(orEmpty(std::move(backgroundTexture))),
      _pressedBackground(std::move(pressedBackgroundTexture)) {
    _skin = addChild(std::make_shared<plat::Image>(_background));
    _icon = addChild(std::make_shared<plat::Image>(orEmpty(std::move(iconTexture))));
    _icon->setPosition((_background->width() - _icon->width()) / 2,
                       (_background->height() - _icon->height()) / 2 - ICON_LIFT);
    _icon->setTouchable(false);
}

const plat::TexturePtr& IconButton::shownBackground() const {
    return _skin->texture();
}

void IconButton::showPressed(bool pressed) {
    if (_pressedBackground) {
        _skin->setTexture(pressed ? _pressedBackground : _background);
        _icon->setY((_background->height() - _icon->height()) / 2 - ICON_LIFT + (pressed ? PRESS_DEPTH : 0));
    } else {
        _skin->setColor(pressed ? pressedTint(0xffffff) : 0xffffff);
    }
}

}  // namespace qm
