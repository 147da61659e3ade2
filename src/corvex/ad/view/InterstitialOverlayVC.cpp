#include "corvex/ad/view/InterstitialOverlayVC.h"

#include "corvex/core/view/StandInStyle.h"

namespace qm {

InterstitialOverlayVC::InterstitialOverlayVC(const std::string& network, std::function<void()> onClose)
    : StandInSheetVC("Interstitial ad", network + " stand-in", StandInStyle::AD_DARK, StandInStyle::AD_GREY,
                     std::move(onClose)) {
    setName("interstitial ad");
    const double w = sheetWidth(), h = sheetHeight();
    const double boxW = w - 120, boxH = (h - contentTop()) * 0.55;
    const double y = contentTop() + (h - contentTop() - boxH) / 2;
    addBox(60, y, boxW, boxH, StandInStyle::AD_GREY);
    addText("Test ad", 60, y + boxH * 0.25, boxW, 90, 64, StandInStyle::WHITE, true);
    addText("A real network would show its advert here.", 80, y + boxH * 0.55, boxW - 40, 60, 26,
            StandInStyle::WHITE);
}

}  // namespace qm
