#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Texture.h"

namespace plat {
class Event;
class Scale3Image;
class TextField;
}  // namespace plat

namespace qm {

class StateButton;
class SwitchButton;

// Bakes captions into button textures and builds caption buttons, three-slice caption buttons,
// switch buttons and styled text fields. Start-up hands it the texture look-up; nothing in the
// game calls the rest.
class GameUI {
  public:
    using TextureLookup = std::function<plat::TexturePtr(const std::string&)>;
    using ClickHandler = std::function<void(plat::Event&)>;

    static inline const std::string BUTTON_WINDOW = "GameUI_Button_Window";
    static inline const std::string SWITCHBUTTON_OPTIONS = "GameUI_Switchbutton_Options";
    static inline const std::string TEXT_BORDER = "GameUI_Text_Border";
    static inline const std::string TEXT_NORMAL = "GameUI_Text_Normal";

    // The style backgrounds. They are not among the shipped textures, so they come out as
    // placeholders while nothing provides them.
    static inline const std::string BUTTON_UP_BACKGROUND = "simpleButtonGreen";
    static inline const std::string BUTTON_GREYED_BACKGROUND = "simpleButtonGray";
    static inline const std::string SWITCH_BACKGROUND = "options_switch_on";

    // Glow colours of the caption states and of TEXT_BORDER.
    static constexpr std::uint32_t GLOW_UP = 0x811505;
    static constexpr std::uint32_t GLOW_PRESSED = 0xF26F17;
    static constexpr std::uint32_t GLOW_GREYED = 0x3A3A3A;
    static constexpr std::uint32_t GLOW_BORDER = 0x811505;
    // The caption face of createButton: a bold face of its own, not the game's font.
    static inline const std::string BUTTON_FONT = "Verdana";

    GameUI() = delete;

    static void setGetTexture(TextureLookup lookup);
    static bool hasGetTexture() { return static_cast<bool>(_getTexture); }

    static std::shared_ptr<StateButton> createButton(const std::string& name, ClickHandler onClick = {},
                                                     const std::string& type = BUTTON_WINDOW);
    static std::shared_ptr<StateButton> create3ScaleButton(const std::string& name, ClickHandler onClick = {},
                                                           const std::string& type = BUTTON_WINDOW,
                                                           int maxWidth = 150, int width = 150);
    static std::shared_ptr<SwitchButton> createSwitchButtonWithTexture(const std::string& onTex,
                                                                       const std::string& offTex,
                                                                       ClickHandler onClick = {});
    static std::shared_ptr<SwitchButton> createSwitchButtonWithText(
        const std::string& onName, const std::string& offName, ClickHandler onClick = {},
        const std::string& type = SWITCHBUTTON_OPTIONS);
    static std::shared_ptr<plat::TextField> createText(int w, int h, const std::string& text, int size = 18,
                                                       std::uint32_t color = 0xFFFFFF,
                                                       const std::string& type = TEXT_NORMAL);
    static int getLongestString(const std::vector<std::string>& names, int textSize = 18);
    static std::shared_ptr<plat::TextField> createHorizontalAutoSizedText(
        int height, const std::string& text, int size = 18, std::uint32_t color = 0xFFFFFF,
        const std::string& type = TEXT_NORMAL);

    // Up, pressed and greyed, of the last three-slice button built.
    static const std::array<plat::TexturePtr, 3>& scale3Textures() { return _scale3Textures; }
    static const std::array<std::shared_ptr<plat::Scale3Image>, 3>& scale3Images() { return _scale3Images; }

    // Back to the launch state (tests).
    static void resetForLaunch();

  private:
    struct ButtonStyle {
        std::string up, pressed, greyed;
    };
    static ButtonStyle buttonStyle(const std::string& type);
    static plat::TexturePtr texture(const std::string& name);
    static std::shared_ptr<StateButton> finish(std::shared_ptr<StateButton> button, ClickHandler onClick);

    static inline TextureLookup _getTexture;
    static inline std::array<plat::TexturePtr, 3> _scale3Textures;
    static inline std::array<std::shared_ptr<plat::Scale3Image>, 3> _scale3Images;
};

}  // namespace qm
