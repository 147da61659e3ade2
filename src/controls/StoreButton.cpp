#include "controls/StoreButton.h"

#include "GameConfig.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"

namespace qm {

namespace {

constexpr double FACE_LIFT = 4;  // the background's face lies above its bottom lip

std::shared_ptr<plat::TextField> label(double w, double h, std::string text, double size) {
    auto t = std::make_shared<plat::TextField>(w > 1 ? w : 1, h > 1 ? h : 1, std::move(text),
                                               GameConfig::MAIN_FONT, size, 0xffffff, true);
    t->setHAlign(plat::HAlign::Center);
    t->setVAlign(plat::VAlign::Center);
    t->setAutoScale(true);
    t->setShadow(plat::TextShadow::slight());
    t->setTouchable(false);
    return t;
}

}  // namespace

StoreButton::StoreButton(plat::TexturePtr backgroundTexture, plat::TexturePtr iconTexture, std::string text,
                         std::string price, std::string priceUnit, plat::TexturePtr badgeTexture,
                         std::string badgeText, plat::TexturePtr discountTexture, std::string discountText,
                         bool isVideo, plat::TexturePtr videoIconTexture)
    : _isVideo(isVideo) {
    plat::TexturePtr bg = orEmpty(std::move(backgroundTexture));
    _skin = addChild(std::make_shared<plat::Image>(bg));
    const double w = bg->width(), h = bg->height();
    const double middle = h / 2 - FACE_LIFT;
    const double pad = h * 0.25;

    // Icon on the left, its height at most half the button's.
    _icon = addChild(std::make_shared<plat::Image>(orEmpty(std::move(iconTexture))));
    _icon->setTouchable(false);
    const double iconScale = _icon->height() > h * 0.5 ? h * 0.5 / _icon->height() : 1;
    _icon->setScale(iconScale);
    _icon->setPosition(pad, middle - _icon->height() / 2);

    // The right part holds the price, or the video icon of a free video.
    const double rightW = w * 0.3;
    const double rightX = w - pad - rightW;
    if (_isVideo) {
        if (videoIconTexture) {
            _videoIcon = addChild(std::make_shared<plat::Image>(std::move(videoIconTexture)));
            _videoIcon->setTouchable(false);
            const double s = _videoIcon->height() > h * 0.6 ? h * 0.6 / _videoIcon->height() : 1;
            _videoIcon->setScale(s);
            _videoIcon->setPosition(rightX + (rightW - _videoIcon->width()) / 2,
                                    middle - _videoIcon->height() / 2);
        }
    } else {
        std::string shown = price;
        if (!priceUnit.empty()) shown += (shown.empty() ? "" : " ") + priceUnit;
        _price = addChild(label(rightW, h * 0.5, std::move(shown), 40));
        _price->setPosition(rightX, middle - h * 0.25);
    }

    const double textX = _icon->x() + _icon->width() + 8;
    _text = addChild(label(rightX - textX - 4, h * 0.6, std::move(text), 48));
    _text->setPosition(textX, middle - h * 0.3);

    if (badgeTexture) addDecoration(std::move(badgeTexture), std::move(badgeText), true);
    if (discountTexture) addDecoration(std::move(discountTexture), std::move(discountText), false);
}

void StoreButton::addDecoration(plat::TexturePtr texture, std::string text, bool left) {
    // Over the top corner, half outside the button.
    auto deco = addChild(std::make_shared<plat::Image>(std::move(texture)));
    deco->setTouchable(false);
    const double w = _skin->width(), h = _skin->height();
    if (deco->height() > h * 0.7) deco->setScale(h * 0.7 / deco->height());
    deco->setPosition(left ? -deco->width() * 0.25 : w - deco->width() * 0.75, -deco->height() * 0.35);
    if (text.empty()) return;
    auto t = addChild(label(deco->width() * 0.8, deco->height() * 0.5, std::move(text), 26));
    t->setPosition(deco->x() + deco->width() * 0.1, deco->y() + deco->height() * 0.25);
}

void StoreButton::showPressed(bool pressed) {
    _skin->setColor(pressed ? pressedTint(0xffffff) : 0xffffff);
}

}  // namespace qm
