#include "screens/popups/unlockworld/controller/BootstrapUnlockWorldPopup.h"

#include "screens/popups/unlockworld/controller/PopupUnlockWorldMed.h"
#include "screens/popups/unlockworld/view/PopupUnlockWorldVC.h"

namespace qm {

void BootstrapUnlockWorldPopup::execute() {
    context().mediatorMap().mapView<PopupUnlockWorldVC, PopupUnlockWorldMed>();
}

}  // namespace qm
