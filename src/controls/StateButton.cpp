#include "controls/StateButton.h"

#include <algorithm>

#include "GameConfig.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"

namespace qm {

namespace {

// The button textures draw their face above a lip along the bottom edge; captions centre on the
// face.
constexpr double CAPTION_LIFT = 4;

}  // namespace

StateButton::StateButton(plat::TexturePtr upTexture, std::string caption, plat::TexturePtr thirdTexture,
                         plat::TexturePtr downTexture, plat::TexturePtr fifthTexture, bool flag)
    : _up(orEmpty(std::move(upTexture))),
      _third(std::move(thirdTexture)),
      _down(std::move(downTexture)),
      _fifth(std::move(fifthTexture)),
      _flag(flag) {
    _skin = addChild(std::make_shared<plat::Image>(_up));
    _caption = addChild(std::make_shared<plat::TextField>(_up->width(), _up->height(), std::move(caption),
                                                          GameConfig::MAIN_FONT, 12, 0xffffff));
    _caption->setHAlign(plat::HAlign::Center);
    _caption->setVAlign(plat::VAlign::Center);
    // Long captions shrink to the button instead of spilling over it.
    _caption->setAutoScale(true);
    _caption->setTouchable(false);
    layoutCaption();
}

const std::string& StateButton::text() const {
    return _caption->text();
}
void StateButton::setText(std::string caption) {
    _caption->setText(std::move(caption));
}
const std::string& StateButton::fontName() const {
    return _caption->fontName();
}
void StateButton::setFontName(std::string name) {
    _caption->setFontName(std::move(name));
}
double StateButton::fontSize() const {
    return _caption->fontSize();
}
void StateButton::setFontSize(double size) {
    _caption->setFontSize(size);
}
std::uint32_t StateButton::fontColor() const {
    return _caption->color();
}
void StateButton::setFontColor(std::uint32_t rgb) {
    _caption->setColor(rgb);
}

void StateButton::setTextureTint(std::uint32_t rgb) {
    _tint = rgb & 0xffffff;
    refreshSkin();
}

void StateButton::setMargin(double pixels) {
    _margin = pixels < 0 ? 0 : pixels;
    layoutCaption();
}

const plat::TexturePtr& StateButton::shownTexture() const {
    return _skin->texture();
}

void StateButton::showPressed(bool) {
    refreshSkin();
}
void StateButton::showEnabled(bool) {
    refreshSkin();
}

void StateButton::refreshSkin() {
    plat::TexturePtr t = _up;
    std::uint32_t tint = _tint;
    if (!enabled() && _fifth) {
        t = _fifth;
    } else if (isPressed()) {
        if (_down)
            t = _down;
        else if (_third)
            t = _third;
        else
            tint = pressedTint(_tint);
    }
    if (_skin->texture() != t) _skin->setTexture(t);
    _skin->setColor(tint);
}

void StateButton::layoutCaption() {
    // The caption keeps to the up texture's box, whatever state shows, and never reaches above
    // it: callers measure and place buttons by their bounds.
    const double top = std::max(_margin - CAPTION_LIFT, 0.0);
    const double w = _up->width() - 2 * _margin;
    const double h = _up->height() - _margin - CAPTION_LIFT - top;
    _caption->setPosition(_margin, top);
    _caption->setWidth(w > 1 ? w : 1);
    _caption->setHeight(h > 1 ? h : 1);
}

}  // namespace qm
