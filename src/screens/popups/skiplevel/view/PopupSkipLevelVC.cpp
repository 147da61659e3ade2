#include "screens/popups/skiplevel/view/PopupSkipLevelVC.h"

#include "GameConfig.h"
#include "controls/StoreButton.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/DialogLayout.h"

namespace qm {

void PopupSkipLevelVC::addContent() {
    const double w = _bgWidth;
    _header = popup::addTitle(*_mainContainer, w, "Skip Level", 60, 80, 320, 70);
    _fish.emplace(*_mainContainer, texture("busterframe"), _getTextures("buster0"), 24);
    _fish->place(w, popup::bottomOf(*_header) + 10);
    // 350 wide, growing downwards, under the fish.
    _message = dialog::addMessage(*_mainContainer, w, 350, "Not enough coins!", *_header);
    _message->setY(popup::bottomOf(*_fish->frame()) + 10);
    _video = std::make_shared<StoreButton>(texture("popup_button_bg1"), texture("Coin-small"), "GET 5x", "",
                                           "", nullptr, "", nullptr, "", true, texture("store_button_video"));
    _video->setScale(0.7);
    _video->setY(popup::bottomOf(*_message) + 15);
    popup::centreOn(*_video, w);
    _video->addEventListener(
        StoreButton::TRIGGERED, plat::ListenerKey::named(this, "video"),
        [this](plat::Event&) { dispatchEventWith(FIVE_COIN_FREE); }, this);
    _mainContainer->addChild(_video);
    _bg->setHeight(popup::bottomOf(*_video) + 60);
}

}  // namespace qm
