#include "controls/StateButton.h"

#include "GameConfig.h"
#include "platform/display/Image.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/TextField.h"

namespace qm {

namespace {

// A texture that is missing still gives the button a size to be tapped and laid out by.
plat::TexturePtr orEmpty(plat::TexturePtr t) { return t ? t : plat::Texture::solid(1, 1, 0x00000000); }

}  // namespace

StateButton::StateButton(plat::TexturePtr upTexture, std::string caption, plat::TexturePtr thirdTexture,
                         plat::TexturePtr downTexture, plat::TexturePtr fifthTexture, bool flag)
    : _up(orEmpty(std::move(upTexture))),
      _down(std::move(downTexture)),
      _third(std::move(thirdTexture)),
      _fifth(std::move(fifthTexture)),
      _flag(flag) {
    _skin = addChild(std::make_shared<plat::Image>(_up));
    _caption = addChild(std::make_shared<plat::TextField>(_up->width(), _up->height(), std::move(caption),
                                                          GameConfig::MAIN_FONT, 12, 0xffffff));
    _caption->setTouchable(false);
    addEventListener(plat::TouchEvent::TOUCH, this, &StateButton::onTouch);
}

const std::string& StateButton::text() const { return _caption->text(); }
void StateButton::setText(std::string caption) { _caption->setText(std::move(caption)); }
const std::string& StateButton::fontName() const { return _caption->fontName(); }
void StateButton::setFontName(std::string name) { _caption->setFontName(std::move(name)); }
double StateButton::fontSize() const { return _caption->fontSize(); }
void StateButton::setFontSize(double size) { _caption->setFontSize(size); }
std::uint32_t StateButton::fontColor() const { return _caption->color(); }
void StateButton::setFontColor(std::uint32_t rgb) { _caption->setColor(rgb); }

void StateButton::setTextureTint(std::uint32_t rgb) {
    _tint = rgb & 0xffffff;
    _skin->setColor(_tint);
}

void StateButton::setEnabled(bool on) {
    _enabled = on;
    if (!on) showPressed(false);
}

void StateButton::setMargin(double pixels) {
    _margin = pixels < 0 ? 0 : pixels;
    layoutCaption();
}

void StateButton::layoutCaption() {
    double w = _up->width() - 2 * _margin;
    double h = _up->height() - 2 * _margin;
    _caption->setPosition(_margin, _margin);
    _caption->setWidth(w > 1 ? w : 1);
    _caption->setHeight(h > 1 ? h : 1);
}

void StateButton::showPressed(bool pressed) {
    plat::TexturePtr t = pressed && _down ? _down : _up;
    if (_skin->texture() != t) _skin->setTexture(t);
}

void StateButton::trigger() {
    if (_enabled) dispatchEventWith(TRIGGERED);
}

void StateButton::onTouch(plat::TouchEvent& e) {
    if (!_enabled) return;
    if (plat::Touch* t = e.getTouch(this)) {
        if (t->phase() == plat::TouchPhase::Began) showPressed(true);
        if (t->phase() == plat::TouchPhase::Moved) showPressed(t->isOver(this));
        if (t->phase() == plat::TouchPhase::Ended) {
            showPressed(false);
            if (e.endedOver(this)) trigger();
        }
    }
}

}  // namespace qm
