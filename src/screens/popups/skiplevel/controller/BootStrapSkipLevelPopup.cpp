#include "screens/popups/skiplevel/controller/BootStrapSkipLevelPopup.h"

#include "screens/popups/skiplevel/controller/PopupSkipLevelMed.h"
#include "screens/popups/skiplevel/view/PopupSkipLevelVC.h"

namespace qm {

void BootStrapSkipLevelPopup::execute() {
    context().mediatorMap().mapView<PopupSkipLevelVC, PopupSkipLevelMed>();
}

}  // namespace qm
