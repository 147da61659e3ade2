#include "screens/popups/alert/controller/BootstrapAlertPopup.h"

#include "screens/popups/alert/controller/PopupAlertMed.h"
#include "screens/popups/alert/view/PopupAlertVC.h"

namespace qm {

void BootstrapAlertPopup::execute() {
    context().mediatorMap().mapView<PopupAlertVC, PopupAlertMed>();
}

}  // namespace qm
