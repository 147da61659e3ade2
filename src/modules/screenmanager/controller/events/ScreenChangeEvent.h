#pragma once

#include <any>
#include <string>

#include "platform/core/Event.h"

namespace qm {

// Asks for a screen by name. A request without a transition type fades.
class ScreenChangeEvent : public plat::Event {
  public:
    static inline const std::string CHANGE_SCREEN = "ScreenChangeEvent_ChangeScreen";

    ScreenChangeEvent(std::string type, std::string screenName, std::string transition = "",
                      std::any parameter = {})
        : plat::Event(std::move(type)),
          screenName(std::move(screenName)),
          transition(transition.empty() ? "ScreenTransition_Fade" : std::move(transition)),
          parameter(std::move(parameter)) {}

    std::string screenName;
    std::string transition;
    std::any parameter;
};

}  // namespace qm
