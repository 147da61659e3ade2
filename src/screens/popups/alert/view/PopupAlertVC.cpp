#include "screens/popups/alert/view/PopupAlertVC.h"

#include "controls/StateButton.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/DialogLayout.h"

namespace qm {

PopupAlertVC::PopupAlertVC(std::shared_ptr<PopupAlertDataVO> data)
    : _data(data ? std::move(data) : std::make_shared<PopupAlertDataVO>()) {}

void PopupAlertVC::addContent() {
    _closeButton->setVisible(false);
    _userCoinBg->setVisible(false);
    double w = _bgWidth;
    _header = dialog::addHeader(*_mainContainer, w, _data->header);
    _message = dialog::addMessage(*_mainContainer, w, 320, _data->alert, *_header);
    _okButton = dialog::addButton(*_mainContainer, w, texture("button_bg_1"), "Ok", dialog::GREEN, 0.5,
                                  dialog::bottomOf(*_message));
    _okButton->addEventListener(StateButton::TRIGGERED, this, &PopupAlertVC::onOk);
    _bg->setHeight(_okButton->y() + _okButton->height() + 60);
}

void PopupAlertVC::onOk(plat::Event&) {
    dispatchEventWith(OK_CLICKED);
}

}  // namespace qm
