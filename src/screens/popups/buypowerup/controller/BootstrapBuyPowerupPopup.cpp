#include "screens/popups/buypowerup/controller/BootstrapBuyPowerupPopup.h"

#include "screens/popups/buypowerup/controller/PopupBuyPowerupMed.h"
#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"

namespace qm {

void BootstrapBuyPowerupPopup::execute() {
    context().mediatorMap().mapView<PopupBuyPowerupVC, PopupBuyPowerupMed>();
}

}  // namespace qm
