#include "screens/popups/difficulty/controller/BootstrapDifficultyPopup.h"

#include "screens/popups/difficulty/controller/PopupDifficultyMed.h"
#include "screens/popups/difficulty/view/PopupDifficultyVC.h"

namespace qm {

void BootstrapDifficultyPopup::execute() {
    context().mediatorMap().mapView<PopupDifficultyVC, PopupDifficultyMed>();
}

}  // namespace qm
