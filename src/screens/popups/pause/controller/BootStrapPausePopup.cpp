#include "screens/popups/pause/controller/BootStrapPausePopup.h"

#include "screens/popups/pause/controller/PopupPauseMed.h"
#include "screens/popups/pause/view/PopupPauseVC.h"

namespace qm {

void BootStrapPausePopup::execute() {
    context().mediatorMap().mapView<PopupPauseVC, PopupPauseMed>();
}

}  // namespace qm
