/*
 * Lays out the band at the top of the play screen once, then shows the values handed to it.
 * addContent must come first: it sets the scale that the button and field helpers read, places the
 * fields, then lays the texts and the freeze overlay over them. The setters write straight into
 * those texts and do nothing while they are missing. Taps leave as named events, while the retry
 * delay and the green blink run as delayed calls tied to this object.
 */
#include "screens/playscreen/view/PlayScreenTopMenu.h"

#include <algorithm>
#include <cmath>

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "screens/playscreen/view/HeatmeterVC.h"
#include "screens/playscreen/view/Motion.h"

namespace qm {

namespace {
constexpr double FIELD_WIDTHS[] = {101, 143, 180, 174};  // LEVEL, TIME, TOTAL SCORE, COINS
constexpr double EDGE = 10;
constexpr double BLINK_STEP = 0.2;
constexpr int BLINK_STEPS = 10;
}  // namespace

PlayScreenTopMenu::PlayScreenTopMenu() = default;

PlayScreenTopMenu::~PlayScreenTopMenu() = default;

std::string PlayScreenTopMenu::formatTime(int sec) {
    // Seconds are padded but minutes are not: 65 gives 1 and 5, shown as 1:05. Zero and negative
    // times both show a bare 0.
    if (sec <= 0) return "0";
    const int s = sec % 60;
    return std::to_string(sec / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void PlayScreenTopMenu::changeButtonState(StateButton& button, bool enabled) {
    // Unlike toggleEnableButtons, this changes the look as well, so a button switched off here is
    // visibly faded.
    button.setEnabled(enabled);
    button.setAlpha(enabled ? 1 : DISABLED_ALPHA);
}

std::shared_ptr<StateButton> PlayScreenTopMenu::makeButton(IAssetModel& assets, const std::string& up,
                                                           const std::string& down, const std::string& event) {
    auto button = std::make_shared<StateButton>(assets.getTexture(up), "", nullptr, assets.getTexture(down));
    button->setScale(_menuScale);
    // The lambda keeps its own copy of the event name, so the listener does not depend on the
    // caller's string.
    button->addEventListener(StateButton::TRIGGERED, plat::ListenerKey::named(this, event),
                             [this, event](plat::Event&) { dispatchEventWith(event, true); }, this);
    return _contentContainer->addChild(button);
}

plat::Scale3ImagePtr PlayScreenTopMenu::makeField(IAssetModel& assets, const std::string& texture, double width) {
    auto t = assets.getTexture(texture);
    auto field = std::make_shared<plat::Scale3Image>(t, 30, 83);
    field->setHeight((t ? t->height() : 84) * _menuScale);
    field->setWidth(width * _menuScale);
    return field;
}

plat::TextFieldPtr PlayScreenTopMenu::addTexts(const plat::Scale3Image& field, const std::string& label,
                                               const std::string& value, bool boldValue) {
    // The field needs its final place and size by now, since both texts are set from them. At a
    // height of 84 the caption box spans 8.4 to 42 and the value box 33.6 to 75.6, so they overlap
    // by a tenth of the height.
    const double w = field.width(), h = field.height();
    auto caption = std::make_shared<plat::TextField>(w, h * 0.4, label, GameConfig::MAIN_FONT, 18, 0xFFFFFF, true);
    caption->setPosition(field.x(), field.y() + h * 0.1);
    caption->setAlpha(0.5);
    caption->setAutoScale(true);
    caption->setTouchable(false);
    _contentContainer->addChild(caption);
    auto text = std::make_shared<plat::TextField>(w, h * 0.5, value, GameConfig::MAIN_FONT, 36, 0xFFFFFF, boldValue);
    text->setPosition(field.x(), field.y() + h * 0.4);
    text->setAutoScale(true);
    text->setTouchable(false);
    return _contentContainer->addChild(text);
}

void PlayScreenTopMenu::addContent(IAssetModel& assets, int pWidth, int pHeight) {
    _contentContainer = addChild(std::make_shared<plat::Sprite>());
    const double half = pHeight * 0.5;
    auto pauseTexture = assets.getTexture(AssetList::BTN_PAUSE);
    const double buttonHeight = pauseTexture && pauseTexture->height() > 0 ? pauseTexture->height() : 90;
    // Buttons shrink to fit their half of the band but never grow. With a band 160 high and a
    // button 90 high the scale is (80 - 10) / 90, about 0.78: the button becomes 70 high, with 5
    // pixels above and below.
    _menuScale = std::min(1.0, (half - 10) / buttonHeight);

    // Upper half: pause, heat meter, retry.
    _pauseBtn = makeButton(assets, AssetList::BTN_PAUSE, AssetList::BTN_PAUSE_PRESSED, PAUSE_CLICKED);
    _pauseBtn->setPosition(EDGE, (half - _pauseBtn->height()) / 2);
    _retryBtn = makeButton(assets, AssetList::BTN_RETRY, AssetList::BTN_RETRY_PRESSED, REFRESH);
    _retryBtn->setPosition(pWidth - EDGE - _retryBtn->width(), (half - _retryBtn->height()) / 2);
    _heatmeter = _contentContainer->addChild(std::make_shared<HeatmeterVC>());
    _heatmeter->addContent(assets);
    const plat::Rectangle meter = _heatmeter->getBounds(_heatmeter.get());
    // Subtracting the bounds' own x and y centres what is drawn, even if it does not start at the
    // meter's origin.
    _heatmeter->setPosition((pWidth - meter.width) / 2 - meter.x, (half - meter.height) / 2 - meter.y);

    // Lower half: the four fields and skip, spread with equal gaps.
    _tf1 = makeField(assets, AssetList::INPUT_BG, FIELD_WIDTHS[0]);
    _tf2 = makeField(assets, AssetList::INPUT_BG, FIELD_WIDTHS[1]);
    _tf2green = makeField(assets, AssetList::INPUT_BG_ON, FIELD_WIDTHS[1]);
    _tf3 = makeField(assets, AssetList::INPUT_BG, FIELD_WIDTHS[2]);
    _tf4 = makeField(assets, AssetList::INPUT_BG, FIELD_WIDTHS[3]);
    auto skipTexture = assets.getTexture(AssetList::BTN_SKIP);
    const double skipWidth = (skipTexture ? skipTexture->width() : 90) * _menuScale;
    // Five items leave four gaps. At scale 1, a width of 800 and a skip button 90 wide, 800 - 20 -
    // 688 leaves 92, so each gap is 23 and the fields start at 10, 134, 300 and 616, with skip at
    // 503.
    const double free = pWidth - 2 * EDGE - (_tf1->width() + _tf2->width() + _tf3->width() + _tf4->width() + skipWidth);
    const double gap = std::floor(free) / 4;
    const double rowY = half + (half - _tf1->height()) / 2;
    _tf1->setPosition(EDGE, rowY);
    _tf2->setPosition(_tf1->x() + _tf1->width() + gap, rowY);
    _tf2green->setPosition(_tf2->x(), rowY);
    _tf2green->setAlpha(0);
    _tf3->setPosition(_tf2->x() + _tf2->width() + gap, rowY);
    _tf4->setPosition(pWidth - EDGE - _tf4->width(), rowY);
    // The green field is added after the plain TIME field at the same place, so raising its alpha
    // covers the plain one.
    for (const auto& field : {_tf1, _tf2, _tf2green, _tf3}) _contentContainer->addChild(field);
    _skipBtn = makeButton(assets, AssetList::BTN_SKIP, AssetList::BTN_SKIP_PRESSED, SKIP_LEVEL);
    _skipBtn->setPosition(_tf3->x() + _tf3->width() + gap, half + (half - _skipBtn->height()) / 2);
    _contentContainer->addChild(_tf4);

    _levelNumberText = addTexts(*_tf1, "LEVEL", "1", true);
    _timerText = addTexts(*_tf2, "TIME", "0:00", true);
    _scoreText = addTexts(*_tf3, "TOTAL SCORE", "0", true);
    _skipTf = addTexts(*_tf4, "COINS", "0/0", false);

    // Added after the texts, the overlay covers the time as well as its field, with a rim of 3
    // pixels on each side.
    _freeze = _contentContainer->addChild(std::make_shared<plat::Image>(assets.getTexture(AssetList::TIME_FREEZE)));
    _freeze->setWidth(_tf2->width() + 6);
    _freeze->setHeight(_tf2->height() + 6);
    _freeze->setPosition(_tf2->x() - 3, _tf2->y() - 3);
    _freeze->setAlpha(0);
    _freeze->setTouchable(false);

    changeButtonState(*_retryBtn, false);
    motion::later(*this, RETRY_DELAY, [this] {
        // The flag is read when the delay ends, so a level decided in the meantime keeps retry
        // off.
        if (!_buttonsOffForGood) changeButtonState(*_retryBtn, true);
    });
}

void PlayScreenTopMenu::setTime(int sec) {
    if (_timerText) _timerText->setText(formatTime(sec));
}

void PlayScreenTopMenu::setScore(int score) {
    if (_scoreText) _scoreText->setText(std::to_string(score));
}

void PlayScreenTopMenu::updateSkipCoin(int userCoin, int skipAmount) {
    if (_skipTf) _skipTf->setText(std::to_string(userCoin) + "/" + std::to_string(skipAmount));
}

void PlayScreenTopMenu::timeAddedAnim(int i) {
    if (!_tf2green) return;
    if (i > BLINK_STEPS) {
        _tf2green->setAlpha(0);
        return;
    }
    // Call 0 only starts the chain. Calls 1, 3, 5, 7 and 9 show the green and the even ones hide
    // it, then call 11 clears it and stops, 2.2 s after the start.
    if (i > 0) _tf2green->setAlpha(_tf2green->alpha() == 1 ? 0 : 1);
    motion::later(*this, BLINK_STEP, [this, i] { timeAddedAnim(i + 1); });
}

void PlayScreenTopMenu::disableSkipButton() {
    if (_skipBtn) changeButtonState(*_skipBtn, false);
}

void PlayScreenTopMenu::toggleEnableButtons(bool isEnabled) {
    _buttonsOffForGood = !isEnabled;
    // Only the enabled state changes here, not the alpha. The flag set above also holds back a
    // retry delay that is still running.
    for (const auto& button : {_skipBtn, _pauseBtn, _retryBtn})
        if (button) button->setEnabled(isEnabled);
}

void PlayScreenTopMenu::dispose() {
    if (isDisposed()) return;
    // The retry's enabling and the blink steps are this menu's delayed calls: disposal ends them.
    if (_heatmeter) _heatmeter->dispose();
    removeChildren(true);
    plat::Sprite::dispose();
}

}  // namespace qm
