#include "screens/popups/levelstart/controller/BootstrapLevelStartPopup.h"

#include "screens/popups/levelstart/controller/PopupLevelStartMed.h"
#include "screens/popups/levelstart/view/PopupLevelStartVC.h"

namespace qm {

void BootstrapLevelStartPopup::execute() {
    context().mediatorMap().mapView<PopupLevelStartVC, PopupLevelStartMed>();
}

}  // namespace qm
