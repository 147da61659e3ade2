#include "corvex/core/view/StandInButton.h"

#include "corvex/core/view/StandInStyle.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"

namespace qm {

StandInButton::StandInButton(const std::string& caption, double width, double height, std::uint32_t color,
                             std::function<void()> action)
    : _color(color), _action(std::move(action)) {
    setName("button " + caption);
    _background = addChild(std::make_shared<plat::Quad>(width, height, color));
    _label = addChild(std::make_shared<plat::TextField>(width, height, caption, StandInStyle::FONT, 26,
                                                        StandInStyle::WHITE, true));
    _label->setAutoScale(true);
    _label->setTouchable(false);
}

const std::string& StandInButton::caption() const {
    return _label->text();
}

void StandInButton::onTapped() {
    // The action may close the view that holds this button.
    auto action = _action;
    if (action) action();
}

void StandInButton::showPressed(bool pressed) {
    _background->setColor(pressed ? pressedTint(_color) : _color);
}

}  // namespace qm
