#include "modules/ui/GameUI.h"

#include <algorithm>

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "controls/SwitchButton.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/io/ImageCodec.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale3Image.h"

namespace qm {

namespace {

plat::TextGlow glowOf(std::uint32_t color) {
    return plat::TextGlow{color, 1, 3, 10};
}

// The background with a caption field drawn over it, as one finished texture.
plat::TexturePtr bake(plat::DisplayObject& background, int w, int h, plat::TextField& caption,
                      const std::string& name) {
    auto rt = plat::RenderTexture::create(w, h, name);
    rt->draw(background);
    rt->draw(caption);
    return rt;
}

std::shared_ptr<plat::TextField> captionField(double w, double h, const std::string& text,
                                              const std::string& font, double size, std::uint32_t color) {
    auto t = std::make_shared<plat::TextField>(w, h, text, font, size, color, true);
    t->setHAlign(plat::HAlign::Center);
    t->setVAlign(plat::VAlign::Center);
    return t;
}

}  // namespace

void GameUI::setGetTexture(TextureLookup lookup) {
    _getTexture = std::move(lookup);
    plat::Log::line(std::string("GAME UI GET TEXTURE SET: ") + (_getTexture ? "function" : "null"));
}

void GameUI::resetForLaunch() {
    _getTexture = {};
    _scale3Textures = {};
    _scale3Images = {};
}

plat::TexturePtr GameUI::texture(const std::string& name) {
    plat::TexturePtr t = _getTexture ? _getTexture(name) : nullptr;
    if (t) return t;
    plat::Log::line("GameUI: no texture \"" + name + "\"" + (_getTexture ? "" : " (no texture look-up set)"));
    return plat::ImageCodec::placeholder(name);
}

GameUI::ButtonStyle GameUI::buttonStyle(const std::string& type) {
    if (type != BUTTON_WINDOW)
        plat::Log::line("GameUI: unknown button style \"" + type + "\", using the window style");
    return {BUTTON_UP_BACKGROUND, BUTTON_UP_BACKGROUND, BUTTON_GREYED_BACKGROUND};
}

std::shared_ptr<StateButton> GameUI::finish(std::shared_ptr<StateButton> button, ClickHandler onClick) {
    if (onClick)
        button->addEventListener(StateButton::TRIGGERED, plat::ListenerKey::named(button.get(), "GameUI"),
                                 std::move(onClick));
    return button;
}

std::shared_ptr<StateButton> GameUI::createButton(const std::string& name, ClickHandler onClick,
                                                  const std::string& type) {
    const ButtonStyle style = buttonStyle(type);
    const std::string bgNames[3] = {style.up, style.pressed, style.greyed};
    const std::uint32_t glows[3] = {GLOW_UP, GLOW_PRESSED, GLOW_GREYED};
    plat::TexturePtr baked[3];
    for (int i = 0; i < 3; ++i) {
        plat::TexturePtr bg = texture(bgNames[i]);
        const int w = static_cast<int>(bg->width()), h = static_cast<int>(bg->height());
        plat::Image image(bg);
        auto caption = captionField(w, h + 5, name, BUTTON_FONT, 20, 0xFFFFFF);
        caption->setGlow(glowOf(glows[i]));
        baked[i] = bake(image, w, h, *caption, name);
    }
    return finish(std::make_shared<StateButton>(baked[0], "", baked[1], baked[1], baked[2]),
                  std::move(onClick));
}

std::shared_ptr<StateButton> GameUI::create3ScaleButton(const std::string& name, ClickHandler onClick,
                                                        const std::string& type, int maxWidth, int width) {
    const ButtonStyle style = buttonStyle(type);
    const std::string bgNames[3] = {style.up, style.pressed, style.greyed};
    const std::uint32_t glows[3] = {GLOW_UP, GLOW_PRESSED, GLOW_GREYED};
    const int w = std::max(1, std::min(maxWidth, width));
    plat::TexturePtr baked[3];
    for (int i = 0; i < 3; ++i) {
        plat::TexturePtr bg = texture(bgNames[i]);
        const int h = static_cast<int>(bg->height());
        _scale3Textures[i] = bg;
        _scale3Images[i] = std::make_shared<plat::Scale3Image>(bg, bg->width() / 2 - 1, 2);
        _scale3Images[i]->setWidth(w);
        _scale3Images[i]->setHeight(h);
        auto caption = captionField(std::max(1, w - 20), h + 5, name, GameConfig::MAIN_FONT, 20, 0xFFFFFF);
        caption->setAutoScale(true);
        caption->setGlow(glowOf(glows[i]));
        caption->setX(10);
        baked[i] = bake(*_scale3Images[i], w, h, *caption, name);
    }
    return finish(std::make_shared<StateButton>(baked[0], "", baked[1], baked[1], baked[2]),
                  std::move(onClick));
}

std::shared_ptr<SwitchButton> GameUI::createSwitchButtonWithTexture(const std::string& onTex,
                                                                    const std::string& offTex,
                                                                    ClickHandler onClick) {
    auto button = std::make_shared<SwitchButton>(texture(onTex), texture(offTex));
    if (onClick)
        button->addEventListener(SwitchButton::TRIGGERED, plat::ListenerKey::named(button.get(), "GameUI"),
                                 std::move(onClick));
    return button;
}

std::shared_ptr<SwitchButton> GameUI::createSwitchButtonWithText(const std::string& onName,
                                                                 const std::string& offName,
                                                                 ClickHandler onClick,
                                                                 const std::string& type) {
    if (type != SWITCHBUTTON_OPTIONS)
        plat::Log::line("GameUI: unknown switch style \"" + type + "\", using the options style");
    plat::TexturePtr bg = texture(SWITCH_BACKGROUND);
    const int w = static_cast<int>(bg->width()), h = static_cast<int>(bg->height());
    plat::Image image(bg);
    auto onCaption = captionField(w, h + 1, onName, GameConfig::MAIN_FONT, 17, 0xFFFFFF);
    auto offCaption = captionField(w, h + 1, offName, GameConfig::MAIN_FONT, 17, 0x000000);
    auto button = std::make_shared<SwitchButton>(bake(image, w, h, *onCaption, onName),
                                                 bake(image, w, h, *offCaption, offName));
    if (onClick)
        button->addEventListener(SwitchButton::TRIGGERED, plat::ListenerKey::named(button.get(), "GameUI"),
                                 std::move(onClick));
    return button;
}

std::shared_ptr<plat::TextField> GameUI::createText(int w, int h, const std::string& text, int size,
                                                    std::uint32_t color, const std::string& type) {
    auto t = std::make_shared<plat::TextField>(w, h, text, GameConfig::MAIN_FONT, size, color, true);
    t->setHAlign(plat::HAlign::Center);
    if (type == TEXT_BORDER) t->setGlow(glowOf(GLOW_BORDER));
    return t;
}

int GameUI::getLongestString(const std::vector<std::string>& names, int textSize) {
    double widest = 0;
    for (const std::string& name : names) {
        plat::TextField t(1, textSize * 2, name, GameConfig::MAIN_FONT, textSize);
        t.setAutoSize(plat::TextAutoSize::Horizontal);
        widest = std::max(widest, t.textBounds().width);
    }
    return static_cast<int>(widest);
}

std::shared_ptr<plat::TextField> GameUI::createHorizontalAutoSizedText(int height, const std::string& text,
                                                                       int size, std::uint32_t color,
                                                                       const std::string& type) {
    auto t = createText(1, height, text, size, color, type);
    t->setVAlign(plat::VAlign::Top);
    t->setAutoSize(plat::TextAutoSize::Horizontal);
    const double w = t->boxWidth(), h = t->boxHeight();
    t->setAutoSize(plat::TextAutoSize::None);
    t->setWidth(w);
    t->setHeight(h);
    return t;
}

}  // namespace qm
