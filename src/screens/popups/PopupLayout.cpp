#include "screens/popups/PopupLayout.h"

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"
#include "screens/FishLoop.h"

namespace qm::popup {

double bottomOf(const plat::DisplayObject& object) {
    return object.y() + object.height();
}

void centreOn(plat::DisplayObject& object, double panelWidth) {
    object.setX((panelWidth - object.width()) / 2);
}

std::shared_ptr<plat::TextField> addTitle(plat::Sprite& container, double panelWidth, const std::string& text,
                                          double fontSize, double top, double boxWidth, double boxHeight) {
    auto title = std::make_shared<plat::TextField>(boxWidth, boxHeight, text, GameConfig::MAIN_FONT, fontSize,
                                                   0xFFFFFF);
    title->setHAlign(plat::HAlign::Center);
    title->setVAlign(plat::VAlign::Center);
    title->setAutoScale(true);
    title->setPosition((panelWidth - boxWidth) / 2, top);
    container.addChild(title);
    return title;
}

std::shared_ptr<StateButton> addCaptionButton(plat::Sprite& container, double panelWidth,
                                              plat::TexturePtr texture, const std::string& caption,
                                              double fontSize, double top) {
    auto button = std::make_shared<StateButton>(std::move(texture), caption);
    button->setFontName(GameConfig::MAIN_FONT);
    button->setFontSize(fontSize);
    button->setFontColor(0xFFFFFF);
    button->setMargin(10);
    button->setScale(0.7);
    button->setPosition((panelWidth - button->width()) / 2, top);
    container.addChild(button);
    return button;
}

PopupFish::PopupFish(plat::Sprite& container, plat::TexturePtr frameTexture,
                     std::vector<plat::TexturePtr> frames, double fps) {
    _frame = std::make_shared<plat::Image>(std::move(frameTexture));
    _frame->setScale(0.5);
    container.addChild(_frame);
    _clip = std::make_shared<plat::MovieClip>(std::move(frames), fps);
    _clip->pause();
    // The listeners are the clip's own and end with it.
    plat::MovieClip* clip = _clip.get();
    _clip->addEventListener(
        plat::DisplayObject::ADDED_TO_STAGE, plat::ListenerKey::named(clip, "swim"),
        [clip](plat::Event&) {
            plat::Juggler::main().add(clip);
            FishLoop::start(clip->sharedAs<plat::MovieClip>());
        },
        clip);
    _clip->addEventListener(
        plat::DisplayObject::REMOVED_FROM_STAGE, plat::ListenerKey::named(clip, "rest"),
        [clip](plat::Event&) {
            plat::TweenEngine::main().killTweensOf(clip);
            plat::Juggler::main().remove(clip);
        },
        clip);
    container.addChild(_clip);
}

void PopupFish::place(double panelWidth, double top) {
    _frame->setPosition((panelWidth - _frame->width()) / 2, top);
    _clip->setPosition(_frame->x() + (_frame->width() - _clip->width()) / 2,
                       _frame->y() + (_frame->height() - _clip->height()) / 2);
}

}  // namespace qm::popup
