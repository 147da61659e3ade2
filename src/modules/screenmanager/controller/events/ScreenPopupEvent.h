#pragma once

#include <any>
#include <string>

#include "platform/core/Event.h"

namespace qm {

// Popup requests: a popup identifier and its data record (a shared_ptr to the record).
class ScreenPopupEvent : public plat::Event {
  public:
    static inline const std::string SHOW_POPUP = "ScreenPopupEvent_ShowPopup";
    static inline const std::string CLOSE_POPUP = "ScreenPopupEvent_ClosePopup";
    static inline const std::string CLOSE_ALL_POPUPS = "ScreenPopupEvent_CloseAllPopups";

    explicit ScreenPopupEvent(std::string type, std::string popupId = "", std::any param = {})
        : plat::Event(std::move(type)), _popupId(std::move(popupId)), _param(std::move(param)) {}

    const std::string& popupId() const { return _popupId; }
    const std::any& param() const { return _param; }

  private:
    std::string _popupId;
    std::any _param;
};

}  // namespace qm
