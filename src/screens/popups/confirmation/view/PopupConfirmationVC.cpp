#include "screens/popups/confirmation/view/PopupConfirmationVC.h"

#include "controls/StateButton.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/DialogLayout.h"

namespace qm {

PopupConfirmationVC::PopupConfirmationVC(std::shared_ptr<PopupConfirmationDataVO> data)
    : _data(data ? std::move(data) : std::make_shared<PopupConfirmationDataVO>()) {}

void PopupConfirmationVC::addContent() {
    _closeButton->setVisible(false);
    _userCoinBg->setVisible(false);
    double w = _bgWidth;
    _header = dialog::addHeader(*_mainContainer, w, _data->header);
    _question = dialog::addMessage(*_mainContainer, w, 340, _data->question, *_header);
    double top = dialog::bottomOf(*_question);
    _left = dialog::addButton(*_mainContainer, w, texture("button_bg_1"), "No", dialog::RED, 0.3, top);
    _right = dialog::addButton(*_mainContainer, w, texture("button_bg_1"), "Yes", dialog::GREEN, 0.7, top);
    _left->addEventListener(StateButton::TRIGGERED, this, &PopupConfirmationVC::onLeft);
    _right->addEventListener(StateButton::TRIGGERED, this, &PopupConfirmationVC::onRight);
    _bg->setHeight(_right->y() + _right->height() + 60);
}

void PopupConfirmationVC::onLeft(plat::Event&) {
    dispatchEventWith(NO_CLICKED);
}

void PopupConfirmationVC::onRight(plat::Event&) {
    dispatchEventWith(YES_CLICKED);
}

}  // namespace qm
