#pragma once

#include <memory>
#include <optional>
#include <string>

#include "screens/PopupBaseVC.h"
#include "screens/popups/PopupLayout.h"

namespace qm {

class StoreButton;

// Coins are short for a skip: the popup offers a rewarded video worth 5 coins instead.
class PopupSkipLevelVC : public PopupBaseVC {
  public:
    static inline const std::string FIVE_COIN_FREE = "PopupSkipLevel_FiveCoinFree";

    void addContent();

    const std::shared_ptr<plat::TextField>& header() const { return _header; }
    const std::shared_ptr<plat::TextField>& message() const { return _message; }
    const std::shared_ptr<StoreButton>& videoButton() const { return _video; }
    const popup::PopupFish* fish() const { return _fish ? &*_fish : nullptr; }

  private:
    std::shared_ptr<plat::TextField> _header, _message;
    std::optional<popup::PopupFish> _fish;
    std::shared_ptr<StoreButton> _video;
};

}  // namespace qm
