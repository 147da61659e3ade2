#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"

#include <cmath>
#include <numbers>

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Random.h"
#include "platform/core/ValueEvent.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/PopupLayout.h"
#include "utils/GeometryUtil.h"

namespace qm {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double SPEED_DROP = 0.05;  // degrees per frame, each frame
constexpr double FORCED_SPEED = 15.3;
// Repeated drops of 0.05 leave a rounding crumb where the speed should be exactly 0.
constexpr double STOPPED = 1e-9;

void centrePivot(plat::DisplayObject& d) {
    plat::Rectangle b = d.getBounds(&d);
    d.setPivot(b.x + b.width / 2, b.y + b.height / 2);
}

}  // namespace

const std::vector<PopupWheelOfFortuneVC::PaddleData>& PopupWheelOfFortuneVC::paddles() {
    static const std::vector<PaddleData> table = {
        {0, "1x Coin", 0, 44, 0x64727D, "obj_coin_front", 1, 1},
        {1, "1x Undo", 45, 89, 0x951B81, "Undo", 0.6, 1, 2},
        {2, "5x Coins", 90, 134, 0x64727D, "coin_package_5", 1, 5},
        {3, "1x 4-Way", 135, 179, 0x3FAF6C, "4way", 0.6, 1, 3},
        {4, "Better Luck Next Time", 180, 224, 0xE83E3D, "wheel_of_fortune_null", 0.6, 0},
        {5, "1x Freeze", 225, 269, 0x00B9EE, "Freeze", 0.6, 1, 0},
        {6, "3x Coins", 270, 314, 0x64727D, "coin_package_3", 1, 3},
        {7, "1x Time", 315, 359, 0xEBAB5E, "Time", 0.6, 1, 1},
    };
    return table;
}

std::string PopupWheelOfFortuneVC::prizeName(int index) {
    return paddles().at(static_cast<std::size_t>(index)).name;
}

WheelPrize PopupWheelOfFortuneVC::prizeOf(int index) {
    const PaddleData& p = paddles().at(static_cast<std::size_t>(index));
    return {p.type, static_cast<int>(p.amount)};
}

PopupWheelOfFortuneVC::PopupWheelOfFortuneVC() {
    _bgWidth = 600;
    _gotoNothingPaddle = plat::random01() >= 0.7;
}

int PopupWheelOfFortuneVC::segmentAt(double rotation) {
    double degrees = GeometryUtil::radianToDegree(rotation);
    if (degrees < 0) degrees += 360;
    const int segment = static_cast<int>(std::floor(degrees / 45));
    // A reading of a hair under 0 can round up to exactly 360.
    return segment > 7 ? 7 : (segment < 0 ? 0 : segment);
}

double PopupWheelOfFortuneVC::angle() const {
    if (!_wheel) return 0;
    const double degrees = GeometryUtil::radianToDegree(_wheel->rotation());
    return degrees < 0 ? degrees + 360 : degrees;
}

void PopupWheelOfFortuneVC::addContent() {
    _closeButton->setVisible(false);
    const double w = _bgWidth;
    _wheelGroup = std::make_shared<plat::Sprite>();
    _mainContainer->addChild(_wheelGroup);

    _wheel = std::make_shared<plat::Image>(texture("wheel_of_fortune"));
    centrePivot(*_wheel);
    const double radius = _wheel->height() / 2;
    const double cx = w / 2, cy = 105 + radius;
    _wheel->setPosition(cx, cy);
    _wheelGroup->addChild(_wheel);

    _ticker = std::make_shared<plat::Image>(texture("wheel_of_fortune_ticker"));
    centrePivot(*_ticker);
    _ticker->setPosition(cx, cy - radius - 5);
    _wheelGroup->addChild(_ticker);

    for (auto* part : {&_flashFrame, &_flashCenter}) {
        *part = std::make_shared<plat::Image>(
            texture(part == &_flashFrame ? "wheel_of_fortune_flash_frame" : "wheel_of_fortune_flash_center"));
        centrePivot(**part);
        (*part)->setPosition(cx, cy);
        (*part)->setAlpha(0);
        (*part)->setTouchable(false);
        _wheelGroup->addChild(*part);
    }

    _spin = popup::addCaptionButton(*_mainContainer, w, texture("popup_button_bg1"), "SPIN!", 65,
                                    cy + radius + 25);
    _spin->addEventListener(StateButton::TRIGGERED, this, &PopupWheelOfFortuneVC::onSpin);
    _bg->setHeight(popup::bottomOf(*_spin) + 60);
}

void PopupWheelOfFortuneVC::didEnterScene() {
    PopupBaseVC::didEnterScene();
    if (!_wheel) return;
    // The middle of segment 0 when the spin is fixed, else of a segment drawn at random.
    if (_gotoNothingPaddle) {
        _wheel->setRotation(PI / 8);
    } else {
        const int k = static_cast<int>(std::floor(plat::random01() * 8));
        _wheel->setRotation(k * 2 * PI / 8 + PI / 8);
    }
}

// ---------------------------------------------------------------- the spin

void PopupWheelOfFortuneVC::onSpin(plat::Event&) {
    if (_spun || !_wheel) return;
    _spun = true;
    _spin->setEnabled(false);
    _spin->setAlpha(0.5);
    _flashFrame->setAlpha(0);
    _flashFrame->setScale(1);
    _flashCenter->setAlpha(0);
    _lastPaddle = -1;
    plat::Clock::main().callLater(
        500, [this] { startTurning(); }, this, this);
}

void PopupWheelOfFortuneVC::startTurning() {
    _speed = _gotoNothingPaddle ? FORCED_SPEED : 15 + plat::random01();
    _pending = 0;
    _spinHandler = plat::Clock::main().addFrameHandler([this](double ms) { onFrame(ms); }, this, this);
}

void PopupWheelOfFortuneVC::onFrame(double elapsedMs) {
    // Fixed 60 Hz steps, whatever the display's rate: the outcome depends only on the speed.
    _pending += elapsedMs;
    while (_spinHandler && _pending + 1e-6 >= STEP_MS) {
        _pending -= STEP_MS;
        turnOneStep();
    }
}

void PopupWheelOfFortuneVC::turnOneStep() {
    ++_frames;
    _wheel->setRotation(_wheel->rotation() + GeometryUtil::degreeToRadian(_speed));
    _speed -= SPEED_DROP;
    tickerCheck();
    if (_speed <= STOPPED) stopTurning();
}

void PopupWheelOfFortuneVC::tickerCheck() {
    const int paddle = segmentAt(_wheel->rotation());
    if (paddle == _lastPaddle) return;
    _lastPaddle = paddle;
    ++_ticks;
    const double v = 10 * std::floor(_speed < 5 ? 5 : _speed);
    auto& tweens = plat::TweenEngine::main();
    tweens.killTweensOf(_ticker.get());
    plat::TweenVars out;
    out.set("rotation", -0.5235987755982988);
    plat::Image* ticker = _ticker.get();
    out.onComplete = [ticker] {
        plat::TweenVars back;
        back.shortRotation = 0;
        back.ease = plat::ease::linear;
        plat::TweenEngine::main().to(ticker, 0.1, std::move(back));
    };
    tweens.to(ticker, 3 / v, std::move(out));
    if (_assetModel) _assetModel->playSound(SoundList::WHEEL_CLICK, 0.2);
}

void PopupWheelOfFortuneVC::stopTurning() {
    plat::Clock::main().removeFrameHandler(_spinHandler);
    _spinHandler = 0;
    _resultIndex = segmentAt(_wheel->rotation());
    const PaddleData& paddle = paddles()[static_cast<std::size_t>(_resultIndex)];
    _flashCenter->setColor(paddle.color);
    plat::TweenVars snap;
    snap.shortRotation = GeometryUtil::degreeToRadian((paddle.minDegree + paddle.maxDegree + 1) / 2);
    snap.delay = 0.2;
    snap.ease = plat::ease::linear;
    snap.onComplete = [this] {
        plat::Clock::main().callLater(
            400, [this] { flash(); }, this, this);
    };
    plat::TweenEngine::main().to(_wheel.get(), 0.2, std::move(snap));
}

void PopupWheelOfFortuneVC::flash() {
    auto& tweens = plat::TweenEngine::main();
    _flashCenter->setAlpha(1);
    plat::TweenVars show;
    show.set("alpha", 1);
    show.ease = plat::ease::linear;
    tweens.to(_flashFrame.get(), 0.3, std::move(show));
    plat::TweenVars grow;
    grow.set("scale", 1.2);
    grow.delay = 0.3;
    grow.ease = plat::ease::linear;
    tweens.to(_flashFrame.get(), 0.3, std::move(grow));
    plat::TweenVars fade;
    fade.set("alpha", 0).set("scale", 1);
    fade.delay = 0.6;
    tweens.to(_flashFrame.get(), 0.3, std::move(fade));
    plat::Clock::main().callLater(
        400,
        [this] {
            plat::TweenVars out;
            out.set("alpha", 0);
            plat::TweenEngine::main().to(_flashCenter.get(), 2.5, std::move(out));
            plat::Clock::main().callLater(
                100, [this] { addResultPanel(); }, this, this);
        },
        this, this);
}

// ---------------------------------------------------------------- the result

void PopupWheelOfFortuneVC::addResultPanel() {
    const bool empty = _resultIndex == EMPTY_SEGMENT;
    const PaddleData& paddle = paddles()[static_cast<std::size_t>(_resultIndex)];
    constexpr double PANEL_W = 400;
    _panel = std::make_shared<plat::Sprite>();
    auto back = std::make_shared<plat::Scale9Image>(_bgBaseTexture, _scale9texture);
    back->setWidth(PANEL_W);
    _panel->addChild(back);
    _panelTitle = popup::addTitle(*_panel, PANEL_W, empty ? "IMPOSSIBRUUU!" : "YOU WIN!", 80, 30, 270, 80);
    auto picture = std::make_shared<plat::Image>(texture(paddle.assetName));
    picture->setScale(paddle.scale);
    picture->setY(popup::bottomOf(*_panelTitle) + 5);
    popup::centreOn(*picture, PANEL_W);
    _panel->addChild(picture);
    _panelName = popup::addTitle(*_panel, PANEL_W, paddle.name, 30, popup::bottomOf(*picture) + 5, 270, 40);
    _panelButton =
        popup::addCaptionButton(*_panel, PANEL_W, texture("popup_button_bg1"), empty ? "Close" : "Collect",
                                65, popup::bottomOf(*_panelName) + 10);
    _panelButton->addEventListener(StateButton::TRIGGERED, this, &PopupWheelOfFortuneVC::onCollect);
    back->setHeight(popup::bottomOf(*_panelButton) + 70);

    _panel->setPivot(PANEL_W / 2, back->height() / 2);
    const double middle = _bg->height() / 2;
    // Its middle starts half the popup's height above the top edge of the screen.
    const double screenTop = _mainContainer->globalToLocal({0, 0}).y;
    _panel->setPosition(_bgWidth / 2, screenTop - middle);
    _mainContainer->addChild(_panel);
    plat::TweenVars drop;
    drop.set("y", middle);
    drop.ease = plat::ease::elasticOut;
    plat::TweenEngine::main().to(_panel.get(), 1.5, std::move(drop));
    if (_assetModel) {
        if (empty)
            _assetModel->playSound(SoundList::WHEEL_LOSE, 1);
        else
            _assetModel->playSound(SoundList::WHEEL_WIN, 0.2);
    }
}

void PopupWheelOfFortuneVC::onCollect(plat::Event&) {
    if (_collected) return;
    _collected = true;
    _panelButton->setEnabled(false);
    const WheelPrize prize = prizeOf(_resultIndex);
    if (_resultIndex != EMPTY_SEGMENT) {
        plat::ValueEvent<WheelPrize> won(prize.type < 0 ? ADD_COIN : ADD_POWERUP, prize);
        dispatchEvent(won);
    }
    // The close takes the popup off the stack; the dismissal still reaches its mediator.
    dispatchEventWith(CLOSE);
    dispatchEventWith(WHEEL_CLOSED);
}

void PopupWheelOfFortuneVC::didExitScene() {
    // Nothing of the spin runs on after the popup left.
    plat::Clock::main().cancelAll(this);
    if (_spinHandler) plat::Clock::main().removeFrameHandler(_spinHandler);
    _spinHandler = 0;
    PopupBaseVC::didExitScene();
}

}  // namespace qm
