#pragma once

#include <memory>
#include <string>

#include "screens/PopupBaseVC.h"
#include "screens/popups/confirmation/model/PopupConfirmationDataVO.h"

namespace qm {

// The confirmation dialog: a header, a question and the buttons "No" and "Yes".
class PopupConfirmationVC : public PopupBaseVC {
  public:
    static inline const std::string YES_CLICKED = "ConfirmationPopupYesClicked";
    static inline const std::string NO_CLICKED = "ConfirmationPopupNoClicked";

    explicit PopupConfirmationVC(std::shared_ptr<PopupConfirmationDataVO> data);

    // Hides the close button and the coin badge, then lays out the texts and the two buttons.
    void addContent();
    const std::shared_ptr<PopupConfirmationDataVO>& data() const { return _data; }
    std::shared_ptr<StateButton> leftButton() const { return _left; }
    std::shared_ptr<StateButton> rightButton() const { return _right; }

  private:
    void onLeft(plat::Event& e);
    void onRight(plat::Event& e);

    std::shared_ptr<PopupConfirmationDataVO> _data;
    std::shared_ptr<plat::TextField> _header;
    std::shared_ptr<plat::TextField> _question;
    std::shared_ptr<StateButton> _left;
    std::shared_ptr<StateButton> _right;
};

}  // namespace qm
