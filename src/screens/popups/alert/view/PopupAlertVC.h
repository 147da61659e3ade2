#pragma once

#include <memory>
#include <string>

#include "screens/PopupBaseVC.h"
#include "screens/popups/alert/model/PopupAlertDataVO.h"

namespace qm {

// The alert dialog: a header, a message and one "Ok" button.
class PopupAlertVC : public PopupBaseVC {
  public:
    static inline const std::string OK_CLICKED = "PopupAlerVC_OkClicked";

    explicit PopupAlertVC(std::shared_ptr<PopupAlertDataVO> data);

    // Hides the close button and the coin badge, then lays out the texts and the button.
    void addContent();
    const std::shared_ptr<PopupAlertDataVO>& data() const { return _data; }
    std::shared_ptr<StateButton> okButton() const { return _okButton; }

  private:
    void onOk(plat::Event& e);

    std::shared_ptr<PopupAlertDataVO> _data;
    std::shared_ptr<plat::TextField> _header;
    std::shared_ptr<plat::TextField> _message;
    std::shared_ptr<StateButton> _okButton;
};

}  // namespace qm
