#include "corvex/core/view/StandInSheetVC.h"

#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInButton.h"
#include "corvex/core/view/StandInStyle.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"

namespace qm {

StandInSheetVC::StandInSheetVC(const std::string& title, const std::string& subtitle,
                               std::uint32_t background, std::uint32_t band, std::function<void()> onClose)
    : _w(CorvexOverlay::width()), _h(CorvexOverlay::height()), _onClose(std::move(onClose)) {
    addBox(0, 0, _w, _h, background);
    addBox(0, 0, _w, BAND, band);
    const double textW = _w - CLOSE_SIZE - 60;
    _title = addText(title, 30, 8, textW, subtitle.empty() ? BAND - 16 : 56, 36, StandInStyle::WHITE, true);
    _title->setHAlign(plat::HAlign::Left);
    if (!subtitle.empty())
        addText(subtitle, 30, 62, textW, 38, 22, StandInStyle::WHITE)->setHAlign(plat::HAlign::Left);
    _close = addChild(std::make_shared<StandInButton>("X", CLOSE_SIZE, CLOSE_SIZE, StandInStyle::AD_DARK,
                                                      [this] { close(); }));
    _close->setPosition(_w - CLOSE_SIZE - 15, (BAND - CLOSE_SIZE) / 2);
}

std::shared_ptr<plat::TextField> StandInSheetVC::addText(const std::string& text, double x, double y,
                                                         double w, double h, double size, std::uint32_t color,
                                                         bool bold) {
    auto field =
        addChild(std::make_shared<plat::TextField>(w, h, text, StandInStyle::FONT, size, color, bold));
    field->setAutoScale(true);
    field->setTouchable(false);
    field->setPosition(x, y);
    return field;
}

std::shared_ptr<plat::Quad> StandInSheetVC::addBox(double x, double y, double w, double h,
                                                   std::uint32_t color) {
    auto box = addChild(std::make_shared<plat::Quad>(w, h, color));
    box->setPosition(x, y);
    return box;
}

void StandInSheetVC::close() {
    if (_closed) return;
    _closed = true;
    auto keep = sharedAs<StandInSheetVC>();
    auto onClose = std::move(_onClose);
    CorvexOverlay::hide(this);
    if (onClose) onClose();
}

void StandInSheetVC::dispose() {
    if (!_closed) _onClose = nullptr;
    _closed = true;
    plat::Sprite::dispose();
}

const std::string& StandInSheetVC::title() const {
    return _title->text();
}

}  // namespace qm
