#include "controls/PowerUpButton.h"

#include <algorithm>

#include "GameConfig.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

namespace {

constexpr std::uint32_t HIGHLIGHT_TINT = 0xfff080;
constexpr int HIGHLIGHT_PULSES = 2;

}  // namespace

PowerUpButton::PowerUpButton(plat::TexturePtr nodeTexture, plat::TexturePtr iconTexture,
                             std::shared_ptr<PowerUpDataVO> powerData, plat::TexturePtr plusTexture,
                             plat::TexturePtr activeNodeTexture)
    : mPowerData(powerData ? std::move(powerData) : std::make_shared<PowerUpDataVO>()) {
    plat::TexturePtr node = orEmpty(std::move(nodeTexture));
    const double w = node->width(), h = node->height();
    _node = addChild(std::make_shared<plat::Image>(node));
    _activeNode =
        addChild(std::make_shared<plat::Image>(activeNodeTexture ? std::move(activeNodeTexture) : node));
    _activeNode->setSize(w, h);
    _activeNode->setAlpha(0);
    _activeNode->setTouchable(false);
    _icon = addChild(std::make_shared<plat::Image>(orEmpty(std::move(iconTexture))));
    _icon->setTouchable(false);
    placeIcon();
    _plus = addChild(std::make_shared<plat::Image>(orEmpty(std::move(plusTexture))));
    _plus->setTouchable(false);
    _plus->setPosition(w * 0.68, h * 0.66);
    // The count sits low on the left, clear of the plus badge.
    _count = addChild(
        std::make_shared<plat::TextField>(w * 0.4, h * 0.3, "", GameConfig::MAIN_FONT, 18, 0xffffff, true));
    _count->setHAlign(plat::HAlign::Center);
    _count->setVAlign(plat::VAlign::Center);
    _count->setAutoScale(true);
    // A dark rim: the count stays readable over the node's art on a small screen.
    _count->setGlow(plat::TextGlow::outline());
    _count->setTouchable(false);
    _count->setPosition(w * 0.2 - _count->width() / 2, h * 0.84 - _count->height() / 2);
}

PowerUpButton::~PowerUpButton() = default;

const std::string& PowerUpButton::text() const {
    return _count->text();
}
void PowerUpButton::setText(std::string count) {
    _count->setText(std::move(count));
}
const std::string& PowerUpButton::fontName() const {
    return _count->fontName();
}
void PowerUpButton::setFontName(std::string name) {
    _count->setFontName(std::move(name));
}
double PowerUpButton::fontSize() const {
    return _count->fontSize();
}
void PowerUpButton::setFontSize(double size) {
    _count->setFontSize(size);
}
std::uint32_t PowerUpButton::fontColor() const {
    return _count->color();
}
void PowerUpButton::setFontColor(std::uint32_t rgb) {
    _count->setColor(rgb);
}

void PowerUpButton::placeIcon() {
    _icon->setPosition((_node->width() - _icon->width()) / 2, (_node->height() - _icon->height()) / 2);
}

void PowerUpButton::updateIcon(plat::TexturePtr iconTexture) {
    _icon->setTexture(orEmpty(std::move(iconTexture)));
    _icon->readjustSize();
    placeIcon();
}

void PowerUpButton::updatePowerData(std::shared_ptr<PowerUpDataVO> powerData) {
    if (powerData) mPowerData = std::move(powerData);
}

void PowerUpButton::playColorAnim(int powerUpType, double time) {
    if (!mPowerData || mPowerData->type != powerUpType) return;
    auto& tweens = plat::TweenEngine::main();
    tweens.killTweensOf(_activeNode.get());
    tweens.killTweensOf(_icon.get());
    _highlighted = true;
    // Pulses up and back down, HIGHLIGHT_PULSES times over `time`.
    const double half = std::max(time, 0.0) / (2 * HIGHLIGHT_PULSES);
    plat::TweenVars glow;
    glow.set("alpha", 1);
    glow.yoyo = true;
    glow.repeat = 2 * HIGHLIGHT_PULSES - 1;
    glow.ease = plat::ease::quadInOut;
    plat::LifeGuard self(this);
    glow.onComplete = [this, self] {
        if (self.alive()) endHighlight();
    };
    _activeNode->setAlpha(isPressed() ? 1 : 0);
    tweens.to(_activeNode.get(), half, glow);
    plat::TweenVars tint;
    tint.tint = HIGHLIGHT_TINT;
    tint.yoyo = true;
    tint.repeat = 2 * HIGHLIGHT_PULSES - 1;
    tint.ease = plat::ease::quadInOut;
    tweens.to(_icon.get(), half, tint);
}

void PowerUpButton::endHighlight() {
    _highlighted = false;
    _activeNode->setAlpha(isPressed() ? 1 : 0);
    _icon->setColor(0xffffff);
}

void PowerUpButton::showPressed(bool pressed) {
    if (!_highlighted) _activeNode->setAlpha(pressed ? 1 : 0);
}

}  // namespace qm
