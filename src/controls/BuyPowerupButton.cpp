#include "controls/BuyPowerupButton.h"

#include <sstream>

#include "GameConfig.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"

namespace qm {

namespace {

constexpr double FACE_LIFT = 4;  // the background's face lies above its bottom lip
constexpr double GAP = 8;

std::string priceText(double price) {
    std::ostringstream s;
    s << price;  // 5 stays "5", 2.5 "2.5"
    return s.str();
}

std::shared_ptr<plat::TextField> rowLabel(std::string text, double height) {
    auto t = std::make_shared<plat::TextField>(1, height, std::move(text), GameConfig::MAIN_FONT, 48,
                                               0xffffff, true);
    t->setAutoSize(plat::TextAutoSize::Horizontal);
    t->setVAlign(plat::VAlign::Center);
    t->setShadow(plat::TextShadow::slight());
    t->setTouchable(false);
    return t;
}

}  // namespace

BuyPowerupButton::BuyPowerupButton(plat::TexturePtr backgroundTexture, plat::TexturePtr coinTexture,
                                   std::string caption, double price)
    : _price(price) {
    plat::TexturePtr bg = orEmpty(std::move(backgroundTexture));
    _skin = addChild(std::make_shared<plat::Image>(bg));
    const double w = bg->width(), h = bg->height();
    const double middle = h / 2 - FACE_LIFT;
    const double rowH = h * 0.6;

    _caption = addChild(rowLabel(std::move(caption), rowH));
    _coin = addChild(std::make_shared<plat::Image>(orEmpty(std::move(coinTexture))));
    _coin->setTouchable(false);
    if (_coin->height() > h * 0.5) _coin->setScale(h * 0.5 / _coin->height());
    _priceField = addChild(rowLabel(priceText(price), rowH));

    // One row, shrunk as a whole when it is wider than the background allows.
    const double rowW = _caption->width() + GAP + _coin->width() + GAP + _priceField->width();
    const double room = w - h * 0.5;
    const double s = rowW > room && rowW > 0 ? room / rowW : 1;
    for (auto* t : {_caption.get(), _priceField.get()}) t->setScale(s);
    _coin->setScale(_coin->scaleX() * s);
    double x = (w - rowW * s) / 2;
    _caption->setPosition(x, middle - _caption->height() / 2);
    x += _caption->width() + GAP * s;
    _coin->setPosition(x, middle - _coin->height() / 2);
    x += _coin->width() + GAP * s;
    _priceField->setPosition(x, middle - _priceField->height() / 2);
}

void BuyPowerupButton::showPressed(bool pressed) {
    _skin->setColor(pressed ? pressedTint(0xffffff) : 0xffffff);
}

}  // namespace qm
