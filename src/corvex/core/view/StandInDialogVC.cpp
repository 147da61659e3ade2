#include "corvex/core/view/StandInDialogVC.h"

#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInButton.h"
#include "corvex/core/view/StandInStyle.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"

namespace qm {

namespace {

constexpr double BAND = 90, PAD = 30, GAP = 16, BUTTON_H = 80, LINE_GAP = 10;

}  // namespace

StandInDialogVC::StandInDialogVC(const std::string& title, std::uint32_t bandColor,
                                 const std::vector<std::string>& lines, std::vector<Button> buttons,
                                 bool stackButtons) {
    const double w = CorvexOverlay::width(), h = CorvexOverlay::height();
    auto dimmer = addChild(std::make_shared<plat::Quad>(w, h, StandInStyle::DIMMER));
    dimmer->setAlpha(StandInStyle::DIMMER_ALPHA);  // and it takes the touches behind the dialog

    const double textW = PANEL_WIDTH - 2 * PAD;
    std::vector<std::shared_ptr<plat::TextField>> texts;
    double textH = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto field =
            std::make_shared<plat::TextField>(textW, 10, lines[i], StandInStyle::FONT, i == 0 ? 28 : 24,
                                              i == 0 ? StandInStyle::TEXT : StandInStyle::MUTED);
        field->setAutoSize(plat::TextAutoSize::Vertical);
        textH += field->boxHeight() + (i ? LINE_GAP : 0);
        texts.push_back(field);
    }
    const std::size_t n = buttons.size();
    const double rows = stackButtons ? static_cast<double>(n) : (n ? 1 : 0);
    const double buttonsH = rows * BUTTON_H + (rows > 1 ? (rows - 1) * GAP : 0);
    const double panelH = BAND + PAD + textH + PAD + buttonsH + (n ? PAD : 0);
    const double px = (w - PANEL_WIDTH) / 2, py = (h - panelH) / 2;

    _panel = addChild(std::make_shared<plat::Quad>(PANEL_WIDTH, panelH, StandInStyle::PANEL));
    _panel->setPosition(px, py);
    auto band = addChild(std::make_shared<plat::Quad>(PANEL_WIDTH, BAND, bandColor));
    band->setPosition(px, py);
    _title = addChild(std::make_shared<plat::TextField>(PANEL_WIDTH - 2 * PAD, BAND, title,
                                                        StandInStyle::FONT, 34, StandInStyle::WHITE, true));
    _title->setAutoScale(true);
    _title->setPosition(px + PAD, py);

    double y = py + BAND + PAD;
    for (auto& field : texts) {
        field->setPosition(px + PAD, y);
        addChild(field);
        _lines.push_back(field);
        y += field->boxHeight() + LINE_GAP;
    }
    y = py + BAND + PAD + textH + PAD;
    const double buttonW = stackButtons || n == 0 ? textW : (textW - (n - 1) * GAP) / n;
    for (std::size_t i = 0; i < n; ++i) {
        Button b = std::move(buttons[i]);
        auto answer = [this, action = std::move(b.action)] {
            if (_answered) return;
            _answered = true;
            // Closing disposes this dialog; keep it to the end.
            auto keep = sharedAs<StandInDialogVC>();
            close();
            if (action) action();
        };
        if (b.onBack) _backAnswer = answer;
        auto button =
            std::make_shared<StandInButton>(b.caption, buttonW, BUTTON_H, b.color, std::move(answer));
        if (stackButtons)
            button->setPosition(px + PAD, y + i * (BUTTON_H + GAP));
        else
            button->setPosition(px + PAD + i * (buttonW + GAP), y);
        _buttons.push_back(addChild(button));
    }
}

std::shared_ptr<StandInDialogVC> StandInDialogVC::open(const std::string& title, std::uint32_t bandColor,
                                                       const std::vector<std::string>& lines,
                                                       std::vector<Button> buttons, bool stackButtons) {
    auto dialog =
        std::make_shared<StandInDialogVC>(title, bandColor, lines, std::move(buttons), stackButtons);
    CorvexOverlay::show(dialog);
    return dialog;
}

void StandInDialogVC::close() {
    CorvexOverlay::hide(this);
}

void StandInDialogVC::back() {
    // The answer may free the dialog's last owner.
    if (auto answer = _backAnswer) answer();
}

void StandInDialogVC::dispose() {
    _answered = true;
    plat::Sprite::dispose();
}

const std::string& StandInDialogVC::title() const {
    return _title->text();
}

std::vector<std::string> StandInDialogVC::lines() const {
    std::vector<std::string> out;
    for (auto& l : _lines) out.push_back(l->text());
    return out;
}

StandInButton* StandInDialogVC::button(const std::string& caption) const {
    for (auto& b : _buttons)
        if (b->caption() == caption) return b.get();
    return nullptr;
}

plat::Rectangle StandInDialogVC::panelBounds() const {
    return plat::Rectangle{_panel->x(), _panel->y(), _panel->naturalWidth(), _panel->naturalHeight()};
}

}  // namespace qm
