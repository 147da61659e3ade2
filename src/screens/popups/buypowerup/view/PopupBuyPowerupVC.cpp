#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"

#include <cctype>

#include "GameConfig.h"
#include "controls/BuyPowerupButton.h"
#include "platform/core/ValueEvent.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/PopupLayout.h"

namespace qm {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

PopupBuyPowerupVC::PopupBuyPowerupVC(std::shared_ptr<PowerUpDataVO> data)
    : _data(data ? std::move(data) : std::make_shared<PowerUpDataVO>()) {}

void PopupBuyPowerupVC::addContent() {
    const double w = _bgWidth;
    _title = popup::addTitle(*_mainContainer, w, upper(_data->name), 40, 85, 320, 50);

    _picture = std::make_shared<plat::Sprite>();
    auto panel = std::make_shared<plat::Scale9Image>(texture("player_bg"), plat::Rectangle{23, 65, 2, 5});
    panel->setWidth(300);
    panel->setHeight(300);
    _picture->addChild(panel);
    auto icon = std::make_shared<plat::Image>(texture(_data->iconTextureName));
    icon->setPosition((300 - icon->width()) / 2, (300 - icon->height()) / 2);
    _picture->addChild(icon);
    _count = std::make_shared<plat::TextField>(70, 50, _data->count > 0 ? std::to_string(_data->count) : "",
                                               GameConfig::MAIN_FONT, 50, 0xFFFFFF);
    _count->setAutoScale(true);
    _count->setPosition(300 - 70 - 10, 10);
    _picture->addChild(_count);
    _picture->setScale(0.7);
    _picture->setY(popup::bottomOf(*_title) + 10);
    popup::centreOn(*_picture, w);
    _mainContainer->addChild(_picture);

    _description =
        std::make_shared<plat::TextField>(300, 100, _data->description, GameConfig::MAIN_FONT, 20, 0xFFFFFF);
    _description->setAutoScale(true);
    _description->setPosition((w - 300) / 2, popup::bottomOf(*_picture) + 5);
    _mainContainer->addChild(_description);

    _buy = std::make_shared<BuyPowerupButton>(texture("popup_button_bg1"), texture("obj_coin_front"),
                                              "Buy for", PRICE);
    _buy->setScale(0.7);
    _buy->setY(popup::bottomOf(*_description) + 15);
    popup::centreOn(*_buy, w);
    _buy->addEventListener(
        BuyPowerupButton::TRIGGERED, plat::ListenerKey::named(this, "buy"),
        [this](plat::Event&) {
            plat::ValueEvent<int> buy(BUY_POWERUP, _data->type);
            dispatchEvent(buy);
        },
        this);
    _mainContainer->addChild(_buy);
    _bg->setHeight(popup::bottomOf(*_buy) + 70);
}

}  // namespace qm
