/*
 * Computes the places and fish movements for a menu laid out as a column, with the long tank and
 * the warning background turned a quarter. As the fish first swims sideways and then down, both
 * the legs and the bubbles depend on its rotation, which is changed between the first two legs.
 */
#include "screens/playscreen/view/PlayScreenLeftMenu.h"

#include <algorithm>
#include <cmath>

#include "controls/PowerUpButton.h"
#include "platform/core/Random.h"

namespace qm {

// Here the width is the tight side: a tank 220 wide in a column of 120 gives 110 / 220 = 0.5.
double PlayScreenLeftMenu::fitScale(const plat::Texture& tank, int pWidth, int) const {
    return std::min(1.0, (pWidth - 10) / tank.width());
}

void PlayScreenLeftMenu::layout(int pWidth, int pHeight) {
    const double tankW = _fishTank->width(), tankH = _fishTank->height();
    _fishTank->setPosition((pWidth - tankW) / 2, 30);
    const double tankBottom = _fishTank->y() + tankH;
    // Turned upright about its middle: shown as wide as it is high unturned.
    _fishTankLong->setRotation(M_PI / 2);
    // Read after the turn, because the sizes needed are those of the upright tank. Its pivot is
    // still the middle, hence the half height in the position below.
    const double longW = _fishTankLong->width(), longH = _fishTankLong->height();
    _fishTankLong->setPosition(pWidth / 2.0, tankBottom + 20 + longH / 2);

    _fishContainer->setPosition(_fishTank->x(), _fishTank->y());
    // Relative to the tank's corner. The long tank begins 20 below the tank, so the second window,
    // at tankH + 33, starts 13 inside it, and it is inset by 7 on the left and right.
    _fishContainer->setMaskRects(
        {{15, 7, tankW - 15, tankH - 14}, {(tankW - longW) / 2 + 7, tankH + 33, longW - 14, longH - 19 * _s}});
    _fish->setScale(0.9 * _s);
    _fish->setPosition(tankW / 2 + 10, tankH / 2);
    for (const auto& i : {_fishShine, _fishFlash}) i->setPosition(_fishTank->x() + tankW / 2, _fishTank->y() + tankH / 2);

    placeButtons(true);
    const double buttonW = _buttons[0]->width(), buttonH = _buttons[0]->height();
    const double columnH = buttonH * BUTTON_COUNT + 5 * (BUTTON_COUNT - 1);
    _powerupContainer->setPosition((pWidth - buttonW * _s) / 2, tankBottom + 20);
    _powerUpWarnBg->setRotation(M_PI / 2);
    // The width is also taken after the turn, which puts the sign's left edge against the buttons'
    // right edge, halfway down the column.
    _powerUpWarnBg->setPosition(buttonW + _powerUpWarnBg->width() / 2, columnH / 2);

    _powerUpWarnTextBg->setPosition(_fishTank->x() + _powerUpWarnTextBg->width() / 2,
                                    _fishTank->y() + _powerUpWarnTextBg->height() / 2);
    _powerUpWarnText->setPosition(_powerUpWarnTextBg->x(), _powerUpWarnTextBg->y());
    _fanBg->setPosition(0, pHeight);
}

std::vector<PlayScreenSubMenu::Leg> PlayScreenLeftMenu::swimLegs() const {
    const double s = _s;
    plat::MovieClip* fish = _fish.get();
    // Runs when the second leg starts, not when the list is built. It turns the fish to face down
    // and sets it at x 70, and the remaining legs change just y and scale, so it swims straight
    // down.
    auto turnDown = [fish] {
        fish->setRotation(M_PI / 2);
        fish->setPosition(70, 110);
    };
    return {{170, {}, 0.4 * s, 0.25, {}},
            {{}, 250 * s, 0.9 * s, 0.25, turnDown},
            {{}, 510 * s, {}, 0.75, {}},
            {{}, 610 * s, 0.4 * s, 0.35, {}}};
}

void PlayScreenLeftMenu::bubbleStep() {
    if (plat::random01() < 0.7) return;
    const bool turned = _fish->rotation() != 0;
    const double r = plat::random01();
    const double scale = 0.1 + plat::random01() * _fish->scaleX() * 0.5;
    if (!turned) {
        addBubble(_fish->x(), _fish->y() - 30 + r * 60, scale, {"x", -100}, 1.4);
        return;
    }
    // Slightly above the top of the second window, which begins at tank height + 33. Bubbles
    // released below this line rise to it at 200 units a second: from 200 below, the way takes 1
    // s.
    const double line = _fishTank->height() + 30;
    const double y = _fish->y();
    addBubble(_fish->x() - 30 + r * 60, y, scale, {"y", y > line ? line : -100}, std::abs(y - line) / 200);
}

}  // namespace qm
