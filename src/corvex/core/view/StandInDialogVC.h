#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace plat {
class Quad;
class TextField;
}  // namespace plat

namespace qm {

class StandInButton;

// A service's own dialog, as a device would show it over the game: a dimmed screen, a panel
// with the service's coloured title band, a few lines of text and a row (or column) of buttons.
// A button's action runs once; the dialog then closes itself.
class StandInDialogVC : public plat::Sprite {
  public:
    struct Button {
        std::string caption;
        std::uint32_t color;
        std::function<void()> action;
        // The answer the Back key gives (the dialog's cancel).
        bool onBack = false;
    };
    static constexpr double PANEL_WIDTH = 600;

    StandInDialogVC(const std::string& title, std::uint32_t bandColor, const std::vector<std::string>& lines,
                    std::vector<Button> buttons, bool stackButtons = false);

    // Shows it on the library's top layer.
    static std::shared_ptr<StandInDialogVC> open(const std::string& title, std::uint32_t bandColor,
                                                 const std::vector<std::string>& lines,
                                                 std::vector<Button> buttons, bool stackButtons = false);
    void close();
    // The Back key: answers as the button marked for it does (and closes); without one the
    // dialog stays, as a device's dialog that cannot be cancelled does.
    void back();
    // A dialog taken off the display answers nothing more.
    void dispose() override;

    const std::string& title() const;
    std::vector<std::string> lines() const;
    const std::vector<std::shared_ptr<StandInButton>>& buttons() const { return _buttons; }
    // The button with this caption, or null.
    StandInButton* button(const std::string& caption) const;
    // The panel's bounds in the dialog's space.
    plat::Rectangle panelBounds() const;

  private:
    std::shared_ptr<plat::Quad> _panel;
    std::shared_ptr<plat::TextField> _title;
    std::vector<std::shared_ptr<plat::TextField>> _lines;
    std::vector<std::shared_ptr<StandInButton>> _buttons;
    std::function<void()> _backAnswer;
    bool _answered = false;
};

}  // namespace qm
