#include "screens/PopupBaseVC.h"

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"

namespace qm {

namespace {

constexpr double PANEL_START_HEIGHT = 50;
constexpr double BADGE_WIDTH = 130;
constexpr double BADGE_HEIGHT = 50;

}  // namespace

PopupBaseVC::PopupBaseVC() = default;
PopupBaseVC::~PopupBaseVC() = default;

plat::TexturePtr PopupBaseVC::texture(const std::string& name) const {
    plat::TexturePtr t = _getTexture ? _getTexture(name) : nullptr;
    if (t) return t;
    plat::Log::line("PopupBaseVC: no texture \"" + name + "\"; drawing nothing in its place");
    return plat::Texture::solid(1, 1, 0x00000000, name);
}

void PopupBaseVC::initBaseContent(IAssetModel* assetModel, unsigned coins) {
    _assetModel = assetModel;
    if (assetModel) {
        _getTexture = [assetModel](const std::string& n) { return assetModel->getTexture(n); };
        _getTextures = [assetModel](const std::string& p) { return assetModel->getTextures(p); };
    } else {
        _getTexture = [](const std::string&) { return plat::TexturePtr(); };
        _getTextures = [](const std::string&) { return std::vector<plat::TexturePtr>(); };
    }
    _mainContainer = addChild(std::make_shared<plat::Sprite>());

    _bgBaseTexture = texture("popup_bg_1");
    _bg = std::make_shared<plat::Scale9Image>(_bgBaseTexture, _scale9texture);
    _bg->setWidth(_bgWidth);
    _bg->setHeight(PANEL_START_HEIGHT);
    _mainContainer->addChild(_bg);

    _userCoinBg = _mainContainer->addChild(std::make_shared<plat::Sprite>());
    _userCoinBg->setPosition(50, 30);
    _headerBaseTexture = texture("popup_coin_bg");
    _scale3first = _headerBaseTexture->width() * 0.3 - 1;
    _userCoinBgImage = std::make_shared<plat::Scale3Image>(_headerBaseTexture, _scale3first, _scale3second);
    _userCoinBgImage->setWidth(BADGE_WIDTH);
    _userCoinBgImage->setHeight(BADGE_HEIGHT);
    _userCoinBg->addChild(_userCoinBgImage);

    _userCoinIcon = std::make_shared<plat::Image>(texture("obj_coin_front"));
    _userCoinIcon->setScale(0.3);
    _userCoinIcon->setPosition(10, (BADGE_HEIGHT - _userCoinIcon->height()) / 2);
    _userCoinBg->addChild(_userCoinIcon);

    _userCoinsText =
        std::make_shared<plat::TextField>(20, 30, std::to_string(coins), GameConfig::MAIN_FONT, 25, 0xffffff);
    _userCoinsText->setHAlign(plat::HAlign::Center);
    _userCoinsText->setVAlign(plat::VAlign::Center);
    _userCoinsText->setAutoSize(plat::TextAutoSize::Horizontal);
    _userCoinsText->setX(_userCoinIcon->x() + _userCoinIcon->width() + 5);
    _userCoinBg->addChild(_userCoinsText);
    fitCoinBadge();

    _closeButton = std::make_shared<StateButton>(texture("popup_button_close"), "");
    _closeButton->setScale(0.7);
    _closeButton->setFontSize(65);
    // 10 in from the panel's right edge, standing 5 above its top edge.
    _closeButton->setPosition(_bg->x() + _bg->width() - _closeButton->width() - 10, -5);
    _closeButton->addEventListener(StateButton::TRIGGERED, this, &PopupBaseVC::onCloseTriggered);
    _mainContainer->addChild(_closeButton);
}

void PopupBaseVC::fitCoinBadge() {
    _userCoinsText->setY((BADGE_HEIGHT - _userCoinsText->height()) / 2);
    _userCoinBgImage->setWidth(_userCoinsText->x() + _userCoinsText->width() + 15);
}

void PopupBaseVC::updateCoin(unsigned coinAmount) {
    if (!_userCoinsText) return;
    _userCoinsText->setText(std::to_string(coinAmount));
    fitCoinBadge();
}

void PopupBaseVC::onCloseTriggered(plat::Event&) {
    onCloseButtonClick();
}

void PopupBaseVC::onCloseButtonClick(plat::Event*) {
    dispatchEventWith(CLOSE);
}

void PopupBaseVC::didEnterScene() {
    plat::TweenVars from;
    from.set("alpha", 0).set("y", GameConfig::RESOLUTION.y / 4);
    from.ease = plat::ease::elasticOut;
    plat::TweenEngine::main().from(this, 0.7, std::move(from));
    ScreenBase::didEnterScene();
}

void PopupBaseVC::didExitScene() {
    removeFromParent();
    ScreenBase::didExitScene();
}

bool PopupBaseVC::isAssetsReady() {
    return ScreenBase::isAssetsReady();
}

void PopupBaseVC::loadAssets() {
    ScreenBase::loadAssets();
}

}  // namespace qm
