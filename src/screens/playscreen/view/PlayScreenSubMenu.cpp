/*
 * Builds the elements that both menu shapes share and runs their effects, leaving scale, places,
 * swim legs, slide target and bubbles to the subclass. addContent comes first; several public
 * methods simply return if it has not run. Power-up records flow into the buttons, and a press
 * comes back out as an event carrying the power-up's type. A saved fish sets off a chain in which
 * each tween's completion starts the next, ending in an event. The scale _s and the beat counters
 * kept per object are shared by layout and effects.
 */
#include "screens/playscreen/view/PlayScreenSubMenu.h"

#include <algorithm>
#include <cmath>

#include "GameConfig.h"
#include "controls/PowerUpButton.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "screens/playscreen/view/Motion.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/playscreen/view/PowerUpClickedEvent.h"

namespace qm {

namespace {

// The subclasses' layouts use the same 5 when they work out the row or column length, so the
// values must change together.
constexpr double BUTTON_GAP = 5;
// A factor on the object's resting scale, not a scale in itself.
constexpr double WARN_PULSE_SCALE = 1.1;
constexpr double DISABLED_ALPHA = 0.3;
constexpr double SLIDE_SECONDS = 0.3;
// Matches the flash that fishDead starts: 0.6 s of rising shine plus the 0.05 s the flash holds
// before fading, so the fish is swapped while the flash is at its brightest.
constexpr double DEAD_FISH_DELAY = 0.65;

// A centred image is positioned by its middle and turns and pulses about it; otherwise its
// position is its top-left corner.
plat::ImagePtr image(IAssetModel& assets, const std::string& name, double scale, bool centred) {
    auto i = std::make_shared<plat::Image>(assets.getTexture(name));
    if (centred) i->alignPivotCenter();
    i->setScale(scale);
    return i;
}

}  // namespace

PlayScreenSubMenu::PlayScreenSubMenu() = default;

PlayScreenSubMenu::~PlayScreenSubMenu() = default;

// Children are added back to front: the fish over the tanks, shine and flash over the fish, the
// fan on top. Positions are left to layout, which reads the finished elements' sizes and so has to
// come after all of them exist.
void PlayScreenSubMenu::addContent(IAssetModel& assets, int pWidth, int pHeight) {
    _assetModel = &assets;
    auto tank = assets.getTexture(AssetList::HUD_BOTTOM_FISH_TANK);
    // An absent or empty tank texture gives scale 1, which also keeps fitScale from dividing by
    // zero.
    _s = tank && tank->width() > 0 && tank->height() > 0 ? fitScale(*tank, pWidth, pHeight) : 1;
    _contentContainer = addChild(std::make_shared<plat::Sprite>());

    _fishTank = _contentContainer->addChild(image(assets, AssetList::HUD_BOTTOM_FISH_TANK, _s, false));
    _fishTankLong = _contentContainer->addChild(image(assets, AssetList::FISH_NODE_LONG, _s, true));
    _fishTankLong->setVisible(false);
    _fishTankLong->setAlpha(0);
    _fishTankLong->setTouchable(false);

    _fishContainer = _contentContainer->addChild(std::make_shared<plat::MaskedSprite>());
    _fishContainer->setTouchable(false);
    // Added before the fish, so bubbles pass behind it, and inside the masked container, so they
    // are cut off at the tank windows too.
    _bubbleLayer = _fishContainer->addChild(std::make_shared<plat::Sprite>());
    _fish = _fishContainer->addChild(std::make_shared<plat::MovieClip>(assets.getTextures(AssetList::BUSTER_ANIM), 24));
    _fish->alignPivotCenter();
    // On the animation clock but held: the moods move its frame.
    plat::Juggler::main().add(_fish.get());
    _fish->pause();

    _fishShine = _contentContainer->addChild(image(assets, AssetList::BUSTER_TANK_SHINE, _s, true));
    _fishFlash = _contentContainer->addChild(image(assets, AssetList::BUSTER_TANK_FLASH, _s, true));
    for (const auto& i : {_fishShine, _fishFlash}) {
        i->setAlpha(0);
        i->setTouchable(false);
    }

    _powerupContainer = _contentContainer->addChild(std::make_shared<plat::Sprite>());
    // The whole group is scaled here, so whatever is put inside it is built and measured at scale
    // 1.
    _powerupContainer->setScale(_s);
    // Each button starts with a blank record, dimmed and disabled, until updatePowerUps brings a
    // real one.
    for (auto& button : _buttons) {
        button = std::make_shared<PowerUpButton>(
            assets.getTexture(AssetList::POWERUP_NODE), assets.getTexture(AssetList::POWERUP_CROSS_SMALL),
            std::make_shared<PowerUpDataVO>(), assets.getTexture(AssetList::POWERUP_PLUS),
            assets.getTexture(AssetList::POWERUP_NODE_ON));
        button->setFontName(GameConfig::MAIN_FONT);
        button->setFontSize(18);
        button->setFontColor(0xFFFFFF);
        button->setEnabled(false);
        button->setAlpha(DISABLED_ALPHA);
        _powerupContainer->addChild(button);
    }
    // Scale 1, unlike the other signs, because the container already applies _s.
    _powerUpWarnBg = _powerupContainer->addChild(image(assets, AssetList::USE_POWERUP_WARNING, 1, true));
    _powerUpWarnTextBg = _contentContainer->addChild(image(assets, AssetList::USE_POWERUP_WARNING_TEXT_BASE, _s, true));
    _powerUpWarnText = _contentContainer->addChild(image(assets, AssetList::USE_POWERUP_WARNING_TEXT, _s, true));
    _powerUpWarnBg->setColor(0xFF0000);
    _powerUpWarnTextBg->setColor(0xFF0000);
    for (const auto& i : {_powerUpWarnBg, _powerUpWarnTextBg, _powerUpWarnText}) {
        i->setAlpha(0);
        i->setTouchable(false);
    }

    _fanBg = _contentContainer->addChild(image(assets, AssetList::HUD_BOTTOM_FAN_BG, _s, true));
    _fan = _contentContainer->addChild(image(assets, AssetList::HUD_BOTTOM_FAN_ROTOR, _s, true));

    layout(pWidth, pHeight);
    // Both are centred images, so sharing a position puts the rotor on the middle of its base,
    // wherever layout has placed that.
    _fan->setPosition(_fanBg->x(), _fanBg->y());
    rotate();
}

// Offsets are in the container's unscaled units. Each step comes from the button's own size, so
// even spacing relies on equal buttons: a height of 80 gives 0, 85, 170 and 255.
void PlayScreenSubMenu::placeButtons(bool column) {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const double step = (column ? _buttons[i]->height() : _buttons[i]->width()) + BUTTON_GAP;
        if (column)
            _buttons[i]->setPosition(0, step * static_cast<double>(i));
        else
            _buttons[i]->setPosition(step * static_cast<double>(i), 0);
    }
}

// One full turn every 2 s without end. Even speed and an end angle equal to the start hide the
// seam between repeats.
void PlayScreenSubMenu::rotate() {
    plat::TweenEngine::main().killTweensOf(_fan.get());
    _fan->setRotation(0);
    plat::TweenVars vars;
    vars.set("rotation", 2 * M_PI);
    vars.ease = plat::ease::linear;
    vars.repeat = -1;
    plat::TweenEngine::main().to(_fan.get(), 2, std::move(vars));
}

// Records go to buttons by position in the list. Surplus records are ignored, and a button whose
// record is null or absent keeps its present state.
void PlayScreenSubMenu::updatePowerUps(const std::vector<std::shared_ptr<PowerUpDataVO>>& powerUpDatas) {
    if (!_assetModel) return;
    const std::size_t n = std::min(_buttons.size(), powerUpDatas.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& record = powerUpDatas[i];
        if (!record) continue;
        PowerUpButton& button = *_buttons[i];
        button.setText(std::to_string(record->count));
        button.updateIcon(_assetModel->getTexture(record->iconTextureName + "_Small"));
        button.updatePowerData(record);
        // One listener per button, however many updates come.
        button.addEventListener(PowerUpButton::TRIGGERED, this, &PlayScreenSubMenu::onButton);
        button.setEnabled(true);
        button.setAlpha(1);
        // Found by type, so the Cross may be in any slot. The position is a snapshot taken at this
        // update and does not follow later movements of the menu.
        if (record->type == PowerUpTypes::CROSS) {
            const plat::Rectangle at = button.getBounds(nullptr);
            _crossPos = plat::Point{at.x, at.y};
        }
    }
}

void PlayScreenSubMenu::onButton(plat::Event& e) {
    auto* button = dynamic_cast<PowerUpButton*>(e.currentTarget());
    // The type is read from the record the button holds now, so one listener serves across
    // updates.
    if (!button || !button->mPowerData) return;
    PowerUpClickedEvent clicked(PlayScreenVC::POWERUP_CLICKED, button->mPowerData->type);
    dispatchEvent(clicked);
}

// The shine rises first; then the flash appears at full strength, holds for 0.05 s and fades while
// the shine fades too. With 0.6 and 0.6 the whole effect takes 0.6 + 0.05 + 0.6 = 1.25 s. Tweens
// still running from an earlier call are ended first, so that two effects don't pull at the same
// alpha.
void PlayScreenSubMenu::tweenFlashFrame(std::uint32_t, double timeShine, double timeFlash) {
    if (!_fishShine) return;
    // Shine and flash show their own colours, whatever colour was asked for.
    _fishShine->setColor(0xFFFFFF);
    _fishFlash->setColor(0xFFFFFF);
    plat::TweenEngine::main().killTweensOf(_fishShine.get());
    plat::TweenEngine::main().killTweensOf(_fishFlash.get());
    motion::linear(*_fishShine, timeShine, {{"alpha", 1}}, [this, timeShine, timeFlash] {
        _fishFlash->setAlpha(1);
        motion::to(*_fishFlash, timeFlash, {{"alpha", 0}}, {}, {}, 0.05);
        motion::to(*_fishShine, timeShine, {{"alpha", 0}});
    });
}

void PlayScreenSubMenu::activatePowerupWarn(bool isActive) {
    if (!_powerUpWarnBg) return;
    for (const auto& i : {_powerUpWarnBg, _powerUpWarnText, _powerUpWarnTextBg}) i->setAlpha(isActive ? 1 : 0);
    if (isActive) {
        // Each sign has its own timer; none is cancelled by a later one.
        motion::later(*this, WARN_SECONDS, [this] { activatePowerupWarn(false); });
        // Just one of the two pulses has sound, otherwise the jitter would play twice on each
        // beat. The text itself does not pulse.
        scaleUpDownEffect(true, *_powerUpWarnBg, true);
        scaleUpDownEffect(true, *_powerUpWarnTextBg, false);
    } else {
        scaleUpDownEffect(false, *_powerUpWarnBg);
        scaleUpDownEffect(false, *_powerUpWarnTextBg);
    }
}

// The warning background sits in the power-up container, which is already scaled by _s; the other
// pulsing sign sits outside it and carries _s itself.
double PlayScreenSubMenu::restingScale(const plat::DisplayObject& object) const {
    return &object == _powerUpWarnBg.get() ? 1 : _s;
}

// Ending the scale tween is what stops a pulse, since a new beat starts from the completion of the
// last one. Doing so when switching on as well keeps two pulses from running on one object, and
// the cleared counter lets each pulse begin slowly.
void PlayScreenSubMenu::scaleUpDownEffect(bool isActive, plat::DisplayObject& object, bool isSoundActive) {
    _scaleCounter[&object] = 0;
    plat::TweenEngine::main().killTweensOf(&object, std::vector<std::string>{"scale"});
    if (isActive) {
        pulseBeat(object, isSoundActive);
        return;
    }
    motion::to(object, 0.1 + plat::random01() * 0.2, {{"scale", restingScale(object)}});
}

void PlayScreenSubMenu::pulseBeat(plat::DisplayObject& object, bool isSoundActive) {
    if (isSoundActive && _assetModel) _assetModel->playSound("sounds/Pipe_Jitter.mp3", 0.3);
    const double rest = restingScale(object);
    // Half a beat lasts 0.3 s at first and 0.04 s less each time, down to 0.05 s from the seventh
    // beat on.
    const double d = std::max(0.05, 0.3 - 0.04 * _scaleCounter[&object]);
    plat::DisplayObject* target = &object;
    motion::to(object, d, {{"scale", rest * WARN_PULSE_SCALE}}, [this, target, rest, d, isSoundActive] {
        motion::to(*target, d, {{"scale", rest}}, [this, target, isSoundActive] {
            ++_scaleCounter[target];
            pulseBeat(*target, isSoundActive);
        });
    });
}

// Does nothing until fishSaved has fetched the bubble texture. The pair names the property to move
// and its end value in the fish container's coordinates; on arrival the bubble is removed and
// disposed.
void PlayScreenSubMenu::addBubble(double x, double y, double scale, std::pair<const char*, double> to, double seconds) {
    if (!_bubbleTexture || !_bubbleLayer) return;
    auto bubble = std::make_shared<plat::Image>(_bubbleTexture);
    bubble->alignPivotCenter();
    bubble->setPosition(x, y);
    bubble->setScale(scale);
    bubble->setTouchable(false);
    _bubbleLayer->addChild(bubble);
    motion::linear(*bubble, seconds, {{to.first, to.second}}, motion::removal(bubble));
}

void PlayScreenSubMenu::fishSaved() {
    if (!_fish) return;
    _bubbleTexture = _assetModel->getTexture(AssetList::BUBBLE);
    // Kept now, because the long tank is moved to slideX() before it slides back to the place
    // layout gave it.
    const double homeX = _fishTankLong->x();
    // The buttons slide out to slideX(), then the long tank comes in from that same x, and the
    // swim starts once it has arrived.
    motion::to(*_powerupContainer, SLIDE_SECONDS, {{"x", slideX()}}, [this, homeX] {
        _powerupContainer->setVisible(false);
        _fishTankLong->setVisible(true);
        _fishTankLong->setAlpha(1);
        _fishTankLong->setX(slideX());
        motion::to(*_fishTankLong, SLIDE_SECONDS, {{"x", homeX}}, [this] {
            _assetModel->playSound("sounds/fish_move.mp3", 1);
            swim(swimLegs(), 0);
        });
    });
}

// Runs one leg and calls itself for the next from the tween's completion. Past the last leg it
// reports the end of the swim, which an empty list would do at once.
void PlayScreenSubMenu::swim(std::vector<Leg> legs, std::size_t index) {
    if (index >= legs.size()) {
        dispatchEventWith(PlayScreenVC::FISH_SAVED_ANIM_ENDED, true);
        return;
    }
    // A copy, because the list is moved into the completion callback before the leg's seconds are
    // read.
    const Leg leg = legs[index];
    if (leg.before) leg.before();
    plat::TweenVars vars;
    // A value the leg leaves out is not tweened, so the fish keeps its current one.
    if (leg.x) vars.set("x", *leg.x);
    if (leg.y) vars.set("y", *leg.y);
    if (leg.scale) vars.set("scale", *leg.scale);
    vars.ease = plat::ease::linear;
    vars.onUpdate = [this] { bubbleStep(); };
    vars.onComplete = [this, legs = std::move(legs), index]() mutable { swim(std::move(legs), index + 1); };
    plat::TweenEngine::main().to(_fish.get(), leg.seconds, std::move(vars));
}

void PlayScreenSubMenu::fishDead() {
    if (!_fish) return;
    tweenFlashFrame(0xFF0000, 0.6, 0.6);
    _deadFish = std::make_shared<plat::Image>(_assetModel->getTexture(AssetList::BUSTER_DEAD));
    _deadFish->alignPivotCenter();
    _deadFish->setPosition(_fish->x(), _fish->y());
    // Takes over the live fish's place, size and turn, so the swap shows no jump.
    _deadFish->setScaleX(_fish->scaleX());
    _deadFish->setScaleY(_fish->scaleY());
    _deadFish->setRotation(_fish->rotation());
    _deadFish->setVisible(false);
    _fishContainer->addChild(_deadFish);
    // Sent straight away, while the live fish is still showing; the swap to the dead one follows
    // after DEAD_FISH_DELAY.
    dispatchEventWith(PlayScreenVC::FISH_DEAD_ANIM_ENDED, true);
    motion::later(*this, DEAD_FISH_DELAY, [this] {
        _fish->setVisible(false);
        _deadFish->setVisible(true);
    });
}

// Member pointers stay set after disposal, so the null tests in the other methods tell whether
// addContent has run, not whether the menu is still alive.
void PlayScreenSubMenu::dispose() {
    if (isDisposed()) return;
    // Disposal ends every tween, delayed call and pulse aimed at the menu and its elements.
    removeChildren(true);
    plat::Sprite::dispose();
}

}  // namespace qm
