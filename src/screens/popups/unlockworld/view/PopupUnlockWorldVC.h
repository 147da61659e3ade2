#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "screens/PopupBaseVC.h"
#include "screens/popups/unlockworld/model/PopupUnlockWorldDataVO.h"

namespace qm {

// What "Unlock" reports: the stars the gate asks for (nothing reads them).
class PopupUnlockWorldEvent : public plat::Event {
  public:
    PopupUnlockWorldEvent(std::string type, std::uint32_t amount) : plat::Event(std::move(type)), amount(amount) {}
    std::uint32_t amount;
};

// Offers a world for coins: the fish in its frame, "UNLOCK WORLD n!", the price and "Unlock",
// with the popup's coin badge and close button.
class PopupUnlockWorldVC : public PopupBaseVC {
  public:
    static inline const std::string UNLOCK_WORLD = "PopupUnlockWorld_UnlockWorld";

    explicit PopupUnlockWorldVC(std::shared_ptr<PopupUnlockWorldDataVO> data);

    // The frame, the fish, the title, the price and the button; then the panel's height.
    void addContent();
    // The popup's entry, then the fish starts swimming.
    void didEnterScene() override;
    void dispose() override;

    const std::shared_ptr<PopupUnlockWorldDataVO>& data() const { return _data; }
    const plat::ImagePtr& frame() const { return _frame; }
    const plat::MovieClipPtr& fish() const { return _fish; }
    const plat::TextFieldPtr& title() const { return _title; }
    const plat::TextFieldPtr& price() const { return _price; }
    const std::shared_ptr<StateButton>& unlockButton() const { return _unlockButton; }

  private:
    plat::TextFieldPtr addText(const std::string& text, double y);
    void onUnlock(plat::Event& e);

    std::shared_ptr<PopupUnlockWorldDataVO> _data;
    plat::ImagePtr _frame;
    plat::MovieClipPtr _fish;
    plat::TextFieldPtr _title, _price;
    std::shared_ptr<StateButton> _unlockButton;
};

}  // namespace qm
