#include "controls/ToggleButton.h"

#include "GameConfig.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"

namespace qm {

namespace {

constexpr double FACE_LIFT = 4;  // the background's face lies above its bottom lip
constexpr double ICON_SCALE = 0.8;

}  // namespace

ToggleButton::ToggleButton(plat::TexturePtr backgroundTexture, plat::TexturePtr onIconTexture,
                           plat::TexturePtr offIconTexture, std::string caption, unsigned volume)
    : _onIcon(orEmpty(std::move(onIconTexture))), _offIcon(orEmpty(std::move(offIconTexture))) {
    plat::TexturePtr bg = orEmpty(std::move(backgroundTexture));
    _skin = addChild(std::make_shared<plat::Image>(bg));
    const double w = bg->width(), h = bg->height();
    const double middle = h / 2 - FACE_LIFT;

    // The icon on the left third, the caption filling the rest.
    _icon = addChild(std::make_shared<plat::Image>(_onIcon));
    _icon->setTouchable(false);
    _icon->setScale(ICON_SCALE);
    _icon->setPosition(w * 0.2, middle);

    const double captionX = w * 0.2 + _onIcon->width() * ICON_SCALE / 2 + 5;
    const double captionW = w - captionX - h * 0.25;
    _caption = addChild(std::make_shared<plat::TextField>(
        captionW > 1 ? captionW : 1, h * 0.6, std::move(caption), GameConfig::MAIN_FONT, 56, 0xffffff, true));
    _caption->setHAlign(plat::HAlign::Center);
    _caption->setVAlign(plat::VAlign::Center);
    _caption->setAutoScale(true);
    _caption->setShadow(plat::TextShadow::slight());
    _caption->setTouchable(false);
    _caption->setPosition(captionX, middle - h * 0.3);

    setVolume(volume);
}

void ToggleButton::setVolume(unsigned volume) {
    _volume = volume != 0 ? 1 : 0;
    const plat::TexturePtr& shown = _volume ? _onIcon : _offIcon;
    _icon->setTexture(shown);
    _icon->readjustSize();
    _icon->setPivot(shown->width() / 2, shown->height() / 2);
}

void ToggleButton::onTapped() {
    setVolume(_volume ? 0 : 1);
}

void ToggleButton::showPressed(bool pressed) {
    _skin->setColor(pressed ? pressedTint(0xffffff) : 0xffffff);
}

}  // namespace qm
