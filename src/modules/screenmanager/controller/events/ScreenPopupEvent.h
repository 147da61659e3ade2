#pragma once

#include <any>
#include <string>

#include "platform/core/Event.h"

namespace qm {

// Opens a popup by identifier with its record, or closes the top popup (or all of them).
class ScreenPopupEvent : public plat::Event {
  public:
    static inline const std::string SHOW_POPUP = "ScreenPopupEvent_ShowPopup";
    static inline const std::string CLOSE_POPUP = "ScreenPopupEvent_ClosePopup";
    static inline const std::string CLOSE_ALL_POPUPS = "ScreenPopupEvent_CloseAllPopups";

    explicit ScreenPopupEvent(std::string type, std::string popupId = "", std::any param = {})
        : plat::Event(std::move(type)), popupId(std::move(popupId)), _param(std::move(param)) {}

    std::string popupId;
    const std::any& param() const { return _param; }

  private:
    std::any _param;
};

}  // namespace qm
