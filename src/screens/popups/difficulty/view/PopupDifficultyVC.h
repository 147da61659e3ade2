#pragma once

#include <memory>
#include <string>

#include "screens/PopupBaseVC.h"
#include "screens/popups/difficulty/model/PopupDifficultyDataVO.h"

namespace qm {

// The difficulty dialog: a header, a question and the buttons "Easy" and "Hard".
class PopupDifficultyVC : public PopupBaseVC {
  public:
    static inline const std::string NORMAL_CLICKED = "DifficultyPopupYesClicked";
    static inline const std::string EASY_CLICKED = "DifficultyPopupNoClicked";

    explicit PopupDifficultyVC(std::shared_ptr<PopupDifficultyDataVO> data);

    // Hides the close button and the coin badge, then lays out the texts and the two buttons.
    void addContent();
    const std::shared_ptr<PopupDifficultyDataVO>& data() const { return _data; }
    std::shared_ptr<StateButton> leftButton() const { return _left; }
    std::shared_ptr<StateButton> rightButton() const { return _right; }

  private:
    void onLeft(plat::Event& e);
    void onRight(plat::Event& e);

    std::shared_ptr<PopupDifficultyDataVO> _data;
    std::shared_ptr<plat::TextField> _header;
    std::shared_ptr<plat::TextField> _question;
    std::shared_ptr<StateButton> _left;
    std::shared_ptr<StateButton> _right;
};

}  // namespace qm
