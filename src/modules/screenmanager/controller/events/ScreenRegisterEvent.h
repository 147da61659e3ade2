#pragma once

#include <string>

#include "platform/core/Event.h"
#include "screens/ScreenBase.h"

namespace qm {

// Registers a screen class under a name.
class ScreenRegisterEvent : public plat::Event {
  public:
    static inline const std::string SCREEN_REGISTER = "ScreenRegisterEvent_ScreenRegister";

    ScreenRegisterEvent(std::string type, std::string screenName, ScreenClass screenClass)
        : plat::Event(std::move(type)),
          _screenName(std::move(screenName)),
          _screenClass(std::move(screenClass)) {}

    const std::string& screenName() const { return _screenName; }
    const ScreenClass& screenClass() const { return _screenClass; }

  private:
    std::string _screenName;
    ScreenClass _screenClass;
};

}  // namespace qm
