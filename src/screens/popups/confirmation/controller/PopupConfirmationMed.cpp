#include "screens/popups/confirmation/controller/PopupConfirmationMed.h"

#include "platform/core/Log.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"

namespace qm {

void PopupConfirmationMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupConfirmationVC>();
    initBaseContent(view);
    addViewListener(PopupConfirmationVC::YES_CLICKED, &PopupConfirmationMed::onYes);
    addViewListener(PopupConfirmationVC::NO_CLICKED, &PopupConfirmationMed::onNo);
    view.addContent();
}

void PopupConfirmationMed::onYes(plat::Event&) {
    answer(true);
}

void PopupConfirmationMed::onNo(plat::Event&) {
    answer(false);
}

void PopupConfirmationMed::answer(bool yes) {
    // One answer per dialog: a second one would close the popup beneath.
    if (_answered) return;
    _answered = true;
    auto data = viewAs<PopupConfirmationVC>().data();
    if (data->callback)
        data->callback(yes);
    else
        plat::Log::line("PopupConfirmation \"" + data->header +
                        "\" has no callback; the answer does nothing");
    close(yes || data->deactivatePause);
}

}  // namespace qm
