#include "screens/popups/wheeloffortune/controller/BootstrapWheelOfFortunePopup.h"

#include "screens/popups/wheeloffortune/controller/PopupWheelOfFortuneMed.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"

namespace qm {

void BootstrapWheelOfFortunePopup::execute() {
    context().mediatorMap().mapView<PopupWheelOfFortuneVC, PopupWheelOfFortuneMed>();
}

}  // namespace qm
