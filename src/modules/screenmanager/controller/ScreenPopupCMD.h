#pragma once

#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "platform/framework/Command.h"

namespace qm {

// Opens a popup (refused until the permanent assets are loaded) or closes the top popup or
// every popup.
class ScreenPopupCMD : public plat::CommandOf<ScreenPopupEvent> {
  public:
    void execute() override;

  private:
    void showPopup();
};

}  // namespace qm
