#include "screens/popups/alert/controller/PopupAlertMed.h"

#include "screens/popups/alert/view/PopupAlertVC.h"

namespace qm {

void PopupAlertMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupAlertVC>();
    initBaseContent(view);
    addViewListener(PopupAlertVC::OK_CLICKED, &PopupAlertMed::onOk);
    view.addContent();
}

void PopupAlertMed::onOk(plat::Event&) {
    // One answer per dialog: a second one would close the popup beneath.
    if (_answered) return;
    _answered = true;
    auto data = viewAs<PopupAlertVC>().data();
    if (data->callback) data->callback();
    close(false);
}

}  // namespace qm
