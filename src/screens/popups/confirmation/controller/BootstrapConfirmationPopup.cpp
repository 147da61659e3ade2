#include "screens/popups/confirmation/controller/BootstrapConfirmationPopup.h"

#include "screens/popups/confirmation/controller/PopupConfirmationMed.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"

namespace qm {

void BootstrapConfirmationPopup::execute() {
    context().mediatorMap().mapView<PopupConfirmationVC, PopupConfirmationMed>();
}

}  // namespace qm
