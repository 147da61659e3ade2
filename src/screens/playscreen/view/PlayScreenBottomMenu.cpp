/*
 * Computes the places and fish movements for a menu laid out as a horizontal bar, on top of the
 * shared behaviour of PlayScreenSubMenu. The base class asks for the scale first, builds the
 * elements with it and then calls layout; the swim legs are fetched when the rescued fish sets
 * off, and bubbleStep runs on each step of that swim.
 */
#include "screens/playscreen/view/PlayScreenBottomMenu.h"

#include <algorithm>

#include "controls/PowerUpButton.h"
#include "platform/core/Random.h"

namespace qm {

// Leaves 10 of the height free and never enlarges: a tank 220 high in a bar of 120 gives 110 / 220
// = 0.5.
double PlayScreenBottomMenu::fitScale(const plat::Texture& tank, int, int pHeight) const {
    return std::min(1.0, (pHeight - 10) / tank.height());
}

void PlayScreenBottomMenu::layout(int pWidth, int pHeight) {
    const double tankW = _fishTank->width(), tankH = _fishTank->height();
    _fishTank->setPosition(20, (pHeight - tankH) / 2);
    const double tankRight = _fishTank->x() + tankW;
    // Not turned: its place is its left edge, which the slide moves.
    _fishTankLong->setPivot(0, 0);
    // The same left edge as the power-up row gets below, since the long tank takes the row's place
    // when the fish is saved.
    _fishTankLong->setPosition(tankRight + 20, (pHeight - _fishTankLong->height()) / 2);

    _fishContainer->setPosition(_fishTank->x(), _fishTank->y());
    // Two windows relative to the tank's corner, x from 15 to 140 and from 190 to 654. The fish is
    // hidden in the gap between them, which makes it seem to pass from one tank to the other.
    _fishContainer->setMaskRects({{15, 7, 125, 96}, {190, 7, 464, 96}});
    _fish->setScale(0.9);
    _fish->setPosition(tankW / 2 + 10, tankH / 2);
    for (const auto& i : {_fishShine, _fishFlash}) i->setPosition(_fishTank->x() + tankW / 2, _fishTank->y() + tankH / 2);

    placeButtons(false);
    // Button sizes are in the container's own units, so the row width is unscaled, while centring
    // the container in the bar needs the factor _s. Four buttons 100 wide give 4 * 100 + 3 * 5 =
    // 415.
    const double buttonW = _buttons[0]->width(), buttonH = _buttons[0]->height();
    const double rowW = buttonW * BUTTON_COUNT + 5 * (BUTTON_COUNT - 1);
    _powerupContainer->setPosition(tankRight + 20, (pHeight - buttonH * _s) / 2);
    _powerUpWarnBg->setPosition(rowW / 2, -_powerUpWarnBg->height() / 2);

    _powerUpWarnTextBg->setPosition(_fishTank->x() + _powerUpWarnTextBg->width() / 2,
                                    _fishTank->y() + _powerUpWarnTextBg->height() / 2);
    _powerUpWarnText->setPosition(_powerUpWarnTextBg->x(), _powerUpWarnTextBg->y());
    // Centred on the corner, so just a quarter of it lies inside the bar.
    _fanBg->setPosition(pWidth, pHeight);
}

std::vector<PlayScreenSubMenu::Leg> PlayScreenBottomMenu::swimLegs() const {
    // Stops to match the mask: 170 is in the gap, where the fish is small, 300 and 580 are in the
    // second window, and 680 is past its end at 654.
    return {{170, {}, 0.4, 0.25, {}}, {300, {}, 0.9, 0.4, {}}, {580, {}, {}, 0.75, {}}, {680, {}, 0.4, 0.35, {}}};
}

void PlayScreenBottomMenu::bubbleStep() {
    // About three steps in ten release a bubble, within 30 above or below the fish, drifting left
    // behind it.
    if (plat::random01() < 0.7) return;
    const double y = _fish->y() - 30 + plat::random01() * 60;
    const double scale = 0.1 + plat::random01() * _fish->scaleX() * 0.5;
    addBubble(_fish->x(), y, scale, {"x", -100}, 1 + plat::random01());
}

}  // namespace qm
