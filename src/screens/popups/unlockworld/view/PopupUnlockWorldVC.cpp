#include "screens/popups/unlockworld/view/PopupUnlockWorldVC.h"

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "modules/resources/model/AssetList.h"
#include "platform/display/Juggler.h"
#include "platform/ui/Scale9Image.h"
#include "screens/FishLoop.h"

namespace qm {

namespace {
constexpr double TEXT_WIDTH = 350;

double bottomOf(const plat::DisplayObject& o) {
    return o.y() + o.height();
}
}  // namespace

PopupUnlockWorldVC::PopupUnlockWorldVC(std::shared_ptr<PopupUnlockWorldDataVO> data)
    : _data(data ? std::move(data) : std::make_shared<PopupUnlockWorldDataVO>()) {}

plat::TextFieldPtr PopupUnlockWorldVC::addText(const std::string& text, double y) {
    auto tf = std::make_shared<plat::TextField>(TEXT_WIDTH, 36, text, GameConfig::MAIN_FONT, 26, 0xFFFFFF);
    tf->setHAlign(plat::HAlign::Center);
    tf->setVAlign(plat::VAlign::Center);
    tf->setAutoSize(plat::TextAutoSize::Vertical);
    tf->setPosition((_bgWidth - TEXT_WIDTH) / 2, y);
    _mainContainer->addChild(tf);
    return tf;
}

void PopupUnlockWorldVC::addContent() {
    _frame = std::make_shared<plat::Image>(texture(AssetList::BUSTER_FRAME));
    _frame->alignPivotCenter();
    _frame->setScale(0.5);
    _frame->setPosition(_bgWidth / 2.0, _frame->height() / 2 + 110);

    std::vector<plat::TexturePtr> frames =
        _getTextures ? _getTextures(AssetList::BUSTER_ANIM) : std::vector<plat::TexturePtr>{};
    if (frames.empty()) frames.push_back(texture(AssetList::BUSTER_ANIM));
    _fish = std::make_shared<plat::MovieClip>(frames, 24);
    _fish->alignPivotCenter();
    _fish->setPosition(_frame->x(), _frame->y());

    const double frameBottom = _frame->y() + _frame->height() / 2;
    _title = addText("UNLOCK WORLD " + std::to_string(_data->worldId + 1) + "!", frameBottom + 5);
    _price = addText(std::to_string(_data->coinAmount) + " coins", bottomOf(*_title) + 5);

    _unlockButton = std::make_shared<StateButton>(texture(AssetList::POPUP_BUTTON_BG), "Unlock");
    _unlockButton->setScale(0.7);
    _unlockButton->setFontName(GameConfig::MAIN_FONT);
    _unlockButton->setFontSize(45);
    _unlockButton->setFontColor(0xFFFFFF);
    _unlockButton->setMargin(10);
    _unlockButton->setPosition((_bgWidth - _unlockButton->width()) / 2, bottomOf(*_price) + 5);
    _unlockButton->addEventListener(StateButton::TRIGGERED, this, &PopupUnlockWorldVC::onUnlock);
    _mainContainer->addChild(_unlockButton);
    _bg->setHeight(bottomOf(*_unlockButton) + 55);

    // Over the panel: added to the popup itself, after its content.
    addChild(_frame);
    addChild(_fish);
}

void PopupUnlockWorldVC::didEnterScene() {
    PopupBaseVC::didEnterScene();
    if (!_fish) return;
    plat::Juggler::main().add(_fish.get());
    _fish->stop();
    FishLoop::start(_fish);
}

void PopupUnlockWorldVC::onUnlock(plat::Event&) {
    PopupUnlockWorldEvent unlock(UNLOCK_WORLD, _data->unlockStarAmount);
    dispatchEvent(unlock);
}

void PopupUnlockWorldVC::dispose() {
    if (isDisposed()) return;
    if (_fish) plat::Juggler::main().remove(_fish.get());
    removeChildren(true);
    PopupBaseVC::dispose();
}

}  // namespace qm
