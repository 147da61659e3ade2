#include "screens/popups/difficulty/view/PopupDifficultyVC.h"

#include "controls/StateButton.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/DialogLayout.h"

namespace qm {

PopupDifficultyVC::PopupDifficultyVC(std::shared_ptr<PopupDifficultyDataVO> data)
    : _data(data ? std::move(data) : std::make_shared<PopupDifficultyDataVO>()) {}

void PopupDifficultyVC::addContent() {
    _closeButton->setVisible(false);
    _userCoinBg->setVisible(false);
    double w = _bgWidth;
    _header = dialog::addHeader(*_mainContainer, w, _data->header);
    _question = dialog::addMessage(*_mainContainer, w, 340, _data->question, *_header);
    double top = dialog::bottomOf(*_question);
    _left = dialog::addButton(*_mainContainer, w, texture("button_bg_1"), "Easy", dialog::WHITE, 0.3, top);
    _right = dialog::addButton(*_mainContainer, w, texture("button_bg_1"), "Hard", dialog::WHITE, 0.7, top);
    _left->addEventListener(StateButton::TRIGGERED, this, &PopupDifficultyVC::onLeft);
    _right->addEventListener(StateButton::TRIGGERED, this, &PopupDifficultyVC::onRight);
    _bg->setHeight(_right->y() + _right->height() + 60);
}

void PopupDifficultyVC::onLeft(plat::Event&) {
    dispatchEventWith(EASY_CLICKED);
}

void PopupDifficultyVC::onRight(plat::Event&) {
    dispatchEventWith(NORMAL_CLICKED);
}

}  // namespace qm
