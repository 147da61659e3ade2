#include "screens/popups/levelstart/view/PopupLevelStartVC.h"

#include "GameConfig.h"
#include "controls/PowerUpButton.h"
#include "controls/StateButton.h"
#include "modules/user/model/FacebookAvatar.h"
#include "platform/core/Log.h"
#include "platform/core/ValueEvent.h"
#include "platform/display/Image.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/PopupLayout.h"

namespace qm {

namespace {

constexpr double PANEL_WIDTH = 525;
// Sizes that still read in a 405-pixel-wide window (the popup is then shown at 0.56).
constexpr double COUNT_SIZE = 24;
constexpr double SHARE_TEXT_SIZE = 24;
constexpr double PANEL_HEIGHT = 140;
constexpr double PORTRAIT_SIDE = 100;
const plat::Rectangle PANEL_SLICE{23, 65, 2, 5};

std::shared_ptr<plat::Scale9Image> playerPanel(plat::TexturePtr texture) {
    auto p = std::make_shared<plat::Scale9Image>(std::move(texture), PANEL_SLICE);
    p->setWidth(PANEL_WIDTH);
    p->setHeight(PANEL_HEIGHT);
    return p;
}

std::shared_ptr<plat::TextField> text(double w, double h, const std::string& s, double size) {
    auto t = std::make_shared<plat::TextField>(w, h, s, GameConfig::MAIN_FONT, size, 0xFFFFFF);
    t->setAutoScale(true);
    return t;
}

}  // namespace

PopupLevelStartVC::PopupLevelStartVC(std::shared_ptr<PopupLevelStartDataVO> data)
    : _data(data ? std::move(data) : std::make_shared<PopupLevelStartDataVO>()) {
    _bgWidth = 630;
}

PopupLevelStartVC::~PopupLevelStartVC() {
    cancelPicture();
}

void PopupLevelStartVC::addContent() {
    const double w = _bgWidth;
    _title = popup::addTitle(
        *_mainContainer, w,
        "Level " + std::to_string(_data->worldId + 1) + "-" + std::to_string(_data->levelId + 1), 50, 80, 400,
        60);
    double top = addPlayerPanel(popup::bottomOf(*_title) + 10);
    top = addPowerUpRow(top + 10);
    addShareStripAndPlay(top + 15);
    loadPicture();
}

double PopupLevelStartVC::addPlayerPanel(double top) {
    auto group = std::make_shared<plat::Sprite>();
    group->setPosition((_bgWidth - PANEL_WIDTH) / 2, top);
    _mainContainer->addChild(group);
    group->addChild(playerPanel(texture("player_bg")));

    // The picture stands 8 right and 10 down of the holder's origin, its frame 8 around it.
    _portraitHolder = std::make_shared<plat::Sprite>();
    _portraitHolder->setPosition(12, 10);
    group->addChild(_portraitHolder);
    _portrait = std::make_shared<plat::Image>(texture("portrait_default"));
    _portrait->setPosition(8, 10);
    _portrait->setWidth(PORTRAIT_SIDE);
    _portrait->setHeight(PORTRAIT_SIDE);
    _portraitHolder->addChild(_portrait);
    auto frame =
        std::make_shared<plat::Scale9Image>(texture("portrait_frame"), plat::Rectangle{50, 50, 5, 5});
    frame->setWidth(116);
    frame->setHeight(116);
    frame->setPosition(0, 2);
    _portraitFrame = frame;
    _portraitHolder->addChild(frame);

    _name = std::make_shared<plat::TextField>(130, 33, _data->userName.value_or("Player"), "Verdana", 20,
                                              0xFFFFFF, true);
    _name->setAutoScale(true);
    _name->setHAlign(plat::HAlign::Left);
    _name->setPosition(145, 18);
    group->addChild(_name);
    auto label = text(130, 30, "High Score", 20);
    label->setHAlign(plat::HAlign::Left);
    label->setPosition(145, popup::bottomOf(*_name) + 4);
    group->addChild(label);
    _score = text(130, 36, std::to_string(_data->totalScore), 28);
    _score->setHAlign(plat::HAlign::Left);
    _score->setPosition(145, popup::bottomOf(*label));
    group->addChild(_score);

    for (int i = 1; i <= 3; ++i) {
        auto base = std::make_shared<plat::Image>(texture("popup-star-base"));
        const double x = 290 + (i - 1) * 80, y = (PANEL_HEIGHT - base->height()) / 2;
        base->setPosition(x, y);
        group->addChild(base);
        if (i > _data->starRate) continue;
        auto full = std::make_shared<plat::Image>(texture("popup-star"));
        full->setPosition(x, y);
        group->addChild(full);
        _fullStars[static_cast<std::size_t>(i - 1)] = full;
    }
    return top + PANEL_HEIGHT;
}

double PopupLevelStartVC::addPowerUpRow(double top) {
    auto heading = text(PANEL_WIDTH, 40, "S e l e c t  P o w e r  U p", 28);
    heading->setPosition((_bgWidth - PANEL_WIDTH) / 2, top);
    _mainContainer->addChild(heading);
    auto back = playerPanel(texture("player_bg"));
    back->setPosition(heading->x(), popup::bottomOf(*heading) + 5);
    _mainContainer->addChild(back);

    _powerUpRow = std::make_shared<plat::Sprite>();
    double x = 6;
    for (int i = 0; i < 4; ++i) {
        auto placeholder = std::make_shared<PowerUpDataVO>();
        auto button = std::make_shared<PowerUpButton>(
            texture("powernode"), texture(placeholder->iconTextureName + "_Small"), placeholder,
            texture("powerup_plus"), texture("powernodeon"));
        button->setFontName(GameConfig::MAIN_FONT);
        button->setFontSize(COUNT_SIZE);
        button->setEnabled(false);
        button->setX(x);
        x += button->width() + 5;
        PowerUpButton* raw = button.get();
        button->addEventListener(
            PowerUpButton::TRIGGERED, plat::ListenerKey::named(this, "powerUp" + std::to_string(i)),
            [this, raw](plat::Event&) {
                plat::ValueEvent<int> clicked(POWERUP_CLICKED, raw->mPowerData ? raw->mPowerData->type : 0);
                dispatchEvent(clicked);
            },
            this);
        _powerUpRow->addChild(button);
        _powerUps.push_back(button);
    }
    _powerUpRow->setPosition(back->x() + (PANEL_WIDTH - x - 1) / 2,
                             back->y() + (PANEL_HEIGHT - _powerUpRow->height()) / 2);
    _mainContainer->addChild(_powerUpRow);
    return popup::bottomOf(*back);
}

void PopupLevelStartVC::addShareStripAndPlay(double top) {
    auto strip = std::make_shared<plat::Sprite>();
    auto icon = std::make_shared<plat::Image>(texture("Facebook"));
    strip->addChild(icon);
    plat::TexturePtr barTexture = texture("Facebook-BK");
    auto bar =
        std::make_shared<plat::Scale3Image>(barTexture, barTexture->width() * 0.4, barTexture->width() * 0.2);
    bar->setWidth(350);
    bar->setAlpha(0.5);
    bar->setPosition(icon->width() + 5, (icon->height() - bar->height()) / 2);
    strip->addChild(bar);
    // The bar's full inner width: the line stays at its size (it must read on a small screen).
    auto message =
        text(336, bar->height() - 6, "Get help from friends and challenge them by connecting to facebook",
             SHARE_TEXT_SIZE);
    message->setPosition(bar->x() + 7, bar->y() + 3);
    strip->addChild(message);
    _shareText = message;
    _shareArea = std::make_shared<plat::Quad>(bar->x() + 350, icon->height(), 0x000000);
    _shareArea->setAlpha(0);
    _shareArea->addEventListener(plat::TouchEvent::TOUCH, this, &PopupLevelStartVC::onShareTouch);
    strip->addChild(_shareArea);
    strip->setY(top);
    popup::centreOn(*strip, _bgWidth);
    _mainContainer->addChild(strip);

    _play = popup::addCaptionButton(*_mainContainer, _bgWidth, texture("blueButton"), "PLAY", 80,
                                    popup::bottomOf(*strip) + 15);
    _play->addEventListener(
        StateButton::TRIGGERED, plat::ListenerKey::named(this, "play"),
        [this](plat::Event&) { dispatchEventWith(PLAY); }, this);
    _bg->setHeight(popup::bottomOf(*_play) + 60);
}

void PopupLevelStartVC::onShareTouch(plat::Event& e) {
    auto& touch = static_cast<plat::TouchEvent&>(e);
    if (touch.endedOver(_shareArea.get())) dispatchEventWith(FACEBOOK_CLICK);
}

void PopupLevelStartVC::updatePlayButtonText(const std::string& caption) {
    _play->setText(caption);
    _play->setMargin(10);
}

void PopupLevelStartVC::updatePowerUps(const std::vector<std::shared_ptr<PowerUpDataVO>>& powerUpDatas) {
    for (std::size_t i = 0; i < 4 && i < powerUpDatas.size() && i < _powerUps.size(); ++i) {
        const auto& record = powerUpDatas[i];
        if (!record) continue;
        auto& button = *_powerUps[i];
        button.setText(std::to_string(record->count));
        button.updateIcon(texture(record->iconTextureName + "_Small"));
        button.updatePowerData(record);
        button.setEnabled(true);
    }
}

// ---------------------------------------------------------------- profile picture

void PopupLevelStartVC::loadPicture() {
    const std::filesystem::path path = FacebookAvatar::filePath();
    plat::Log::line("LOCAL PATH : " + path.string());
    _request = plat::FileLoader::main().read(
        path, [this](plat::FileResult& result) { onPictureRead(result); }, this);
}

void PopupLevelStartVC::onPictureRead(plat::FileResult& result) {
    _request = 0;
    if (_closed || !result.ok) return;  // no picture yet: the default portrait stays
    _request = plat::FileLoader::main().decodeImage(
        std::move(result.bytes), FacebookAvatar::FILE_NAME,
        [this](plat::ImageResult& image) { onPictureDecoded(image); }, this);
}

void PopupLevelStartVC::onPictureDecoded(plat::ImageResult& result) {
    _request = 0;
    if (_closed) return;
    if (!result.ok || !result.texture) {
        plat::Log::line("PopupLevelStart: the profile picture cannot be decoded (" + result.error +
                        "); the default portrait stays");
        return;
    }
    _portraitHolder->removeChild(_portrait.get(), true);
    _portraitHolder->removeChild(_portraitFrame.get());
    _portrait = std::make_shared<plat::Image>(result.texture);
    _portrait->setPosition(8, 10);
    _portrait->setWidth(PORTRAIT_SIDE);
    _portrait->setHeight(PORTRAIT_SIDE);
    _portraitHolder->addChild(_portrait);
    _portraitHolder->addChild(_portraitFrame);
}

void PopupLevelStartVC::cancelPicture() {
    if (_request) plat::FileLoader::main().cancel(_request);
    _request = 0;
}

void PopupLevelStartVC::didExitScene() {
    // A picture arriving after the popup closed changes nothing.
    _closed = true;
    cancelPicture();
    PopupBaseVC::didExitScene();
}

void PopupLevelStartVC::dispose() {
    _closed = true;
    cancelPicture();
    PopupBaseVC::dispose();
}

}  // namespace qm
