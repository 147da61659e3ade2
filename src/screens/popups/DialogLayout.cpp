#include "screens/popups/DialogLayout.h"

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "platform/text/TextField.h"

namespace qm::dialog {

double bottomOf(const plat::TextField& field) {
    return field.y() + field.height();
}

std::shared_ptr<plat::TextField> addHeader(plat::Sprite& container, double panelWidth,
                                           const std::string& text) {
    auto header = std::make_shared<plat::TextField>(320, 60, text, GameConfig::MAIN_FONT, 40, WHITE);
    header->setHAlign(plat::HAlign::Center);
    header->setVAlign(plat::VAlign::Center);
    header->setAutoScale(true);
    header->setPosition((panelWidth - 320) / 2, 40);
    container.addChild(header);
    return header;
}

std::shared_ptr<plat::TextField> addMessage(plat::Sprite& container, double panelWidth, double boxWidth,
                                            const std::string& text, const plat::TextField& above) {
    auto message = std::make_shared<plat::TextField>(boxWidth, 36, text, GameConfig::MAIN_FONT, 26, WHITE);
    message->setHAlign(plat::HAlign::Center);
    message->setVAlign(plat::VAlign::Center);
    // The box grows downwards with the wrapped text, never below its 36.
    message->setAutoSize(plat::TextAutoSize::Vertical);
    double grown = message->boxHeight();
    message->setAutoSize(plat::TextAutoSize::None);
    message->setHeight(grown > 36 ? grown : 36);
    message->setPosition((panelWidth - boxWidth) / 2, bottomOf(above) + 20);
    container.addChild(message);
    return message;
}

std::shared_ptr<StateButton> addButton(plat::Sprite& container, double panelWidth, plat::TexturePtr texture,
                                       const std::string& caption, std::uint32_t color, double share,
                                       double aboveBottom) {
    auto button = std::make_shared<StateButton>(std::move(texture), caption);
    button->setFontName(GameConfig::MAIN_FONT);
    button->setFontSize(45);
    button->setFontColor(color);
    // Red and green on the cream button read with an ink rim.
    if (button->caption()) button->caption()->setGlow(plat::TextGlow::outline(0x3b2410));
    button->setMargin(10);
    button->setScale(0.7);
    button->setPosition((panelWidth - button->width()) * share, aboveBottom + 20);
    container.addChild(button);
    return button;
}

}  // namespace qm::dialog
