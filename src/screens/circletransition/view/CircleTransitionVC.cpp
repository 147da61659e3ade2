#include "screens/circletransition/view/CircleTransitionVC.h"

#include <algorithm>

#include "GameConfig.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

CircleTransitionVC::CircleTransitionVC()
    : xPoint(static_cast<int>(GameConfig::RESOLUTION.x / 2)),
      yPoint(static_cast<int>(GameConfig::RESOLUTION.y / 2)) {
    // It lies above every screen and popup: touches must go through to them.
    setTouchable(false);
}

CircleTransitionVC::~CircleTransitionVC() = default;

void CircleTransitionVC::initialize(IAssetModel&) {}

void CircleTransitionVC::buildMask(plat::TexturePtr maskTexture, std::uint32_t frameColor) {
    if (!maskTexture) return;
    _mask = addChild(std::make_shared<plat::Image>(std::move(maskTexture)));
    _mask->alignPivotCenter();
    for (auto& r : _frame) r = addChild(std::make_shared<plat::Quad>(1, 1, frameColor));
    updateFrame();
}

void CircleTransitionVC::placeMask(int x, int y, double scale) {
    _mask->setPosition(x == -1 ? xPoint : x, y == -1 ? yPoint : y);
    _mask->setScale(scale);
    updateFrame();
}

void CircleTransitionVC::tweenMaskOpen(int x, int y) {
    if (!_mask) return;
    auto& tweens = plat::TweenEngine::main();
    tweens.killTweensOf(_mask.get());
    placeMask(x, y, MIN_SCALE);
    plat::TweenVars vars;
    vars.set("scaleX", MAX_SCALE).set("scaleY", MAX_SCALE);
    plat::LifeGuard self(this);
    vars.onUpdate = [this, self] {
        if (self.alive()) updateFrame();
    };
    vars.onComplete = [this, self] {
        if (self.alive()) setVisible(false);
    };
    tweens.to(_mask.get(), TWEEN_TIME, vars);
}

void CircleTransitionVC::tweenMaskClose(int x, int y) {
    if (!_mask) return;
    auto& tweens = plat::TweenEngine::main();
    tweens.killTweensOf(_mask.get());
    setVisible(true);
    placeMask(x, y, MAX_SCALE);
    plat::TweenVars vars;
    vars.set("scaleX", MIN_SCALE).set("scaleY", MIN_SCALE);
    plat::LifeGuard self(this);
    vars.onUpdate = [this, self] {
        if (self.alive()) updateFrame();
    };
    tweens.to(_mask.get(), TWEEN_TIME, vars);
}

void CircleTransitionVC::updateFrame() {
    if (!_mask) return;
    // In the overlay's own space, where the rectangles live: design coordinates, as the overlay
    // lies unmoved on the root.
    const plat::Rectangle b = _mask->getBounds(this);
    const double W = GameConfig::RESOLUTION.x, H = GameConfig::RESOLUTION.y;
    const double left = b.x, top = b.y, right = b.x + b.width, bottom = b.y + b.height;
    auto size = [](plat::Quad& q, double x, double y, double w, double h) {
        q.setPosition(x, y);
        q.setSize(std::max(w, 0.0), std::max(h, 0.0));
    };
    size(*_frame[0], 0, 0, W, top + OVERLAP);
    size(*_frame[1], 0, 0, left + OVERLAP, H);
    size(*_frame[2], right - OVERLAP, 0, W - right + OVERLAP, H);
    size(*_frame[3], 0, bottom - OVERLAP, W, H - bottom + OVERLAP);
}

}  // namespace qm
