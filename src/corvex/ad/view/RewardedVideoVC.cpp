#include "corvex/ad/view/RewardedVideoVC.h"

#include <algorithm>
#include <cmath>

#include "corvex/core/view/StandInStyle.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"

namespace qm {

RewardedVideoVC::RewardedVideoVC(double lengthSeconds, bool rewarded, std::function<void(double)> onClose)
    : StandInSheetVC(rewarded ? "Rewarded video" : "Video ad", "Vungle stand-in (no sound)", 0x101010,
                     StandInStyle::AD_DARK,
                     [this, onClose = std::move(onClose)] {
                         if (onClose) onClose(_watched);
                     }),
      _length(std::max(0.0, lengthSeconds)) {
    setName("video ad");
    const double w = sheetWidth(), h = sheetHeight();
    const double frameW = w - 80, frameH = frameW * 9 / 16;
    const double y = contentTop() + (h - contentTop() - frameH) / 2 - 40;
    addBox(40, y, frameW, frameH, 0x2a2a2a);
    _countdown = addText("", 40, y + frameH * 0.2, frameW, frameH * 0.45, 140, StandInStyle::WHITE, true);
    addText("seconds left", 40, y + frameH * 0.68, frameW, 44, 28, StandInStyle::AD_GREY);
    _barWidth = frameW;
    addBox(40, y + frameH + 20, frameW, 16, StandInStyle::AD_DARK);
    _bar = addBox(40, y + frameH + 20, 0, 16, 0xf5a623);
    _hint = addText(rewarded ? "Watch to the end to earn your reward" : "Your game continues after the ad",
                    40, y + frameH + 60, frameW, 50, 26, StandInStyle::WHITE);
    showProgress();
    _handler = plat::Clock::main().addFrameHandler([this](double ms) { tick(ms); }, this, this);
}

RewardedVideoVC::~RewardedVideoVC() {
    plat::Clock::main().removeFrameHandler(_handler);
}

void RewardedVideoVC::dispose() {
    plat::Clock::main().removeFrameHandler(_handler);
    StandInSheetVC::dispose();
}

const std::string& RewardedVideoVC::countdownText() const {
    return _countdown->text();
}

void RewardedVideoVC::tick(double ms) {
    if (_watched >= _length) return;
    _watched = std::min(_length, _watched + ms / 1000);
    showProgress();
}

void RewardedVideoVC::showProgress() {
    const double left = std::ceil(_length - _watched);
    _countdown->setText(std::to_string(static_cast<int>(left)));
    _bar->setSize(_length > 0 ? _barWidth * _watched / _length : _barWidth, 16);
    if (_watched >= _length) _hint->setText("Thanks for watching! Close to go on.");
}

}  // namespace qm
