#pragma once

#include <any>
#include <memory>
#include <string>

#include "screens/ScreenBase.h"

namespace plat {
class DisplayObjectContainer;
}

namespace qm {

// What owns the visible screens and the popup stack.
class IScreenManager {
  public:
    virtual ~IScreenManager() = default;

    virtual void setDisplay(const std::shared_ptr<plat::DisplayObjectContainer>& container) = 0;
    virtual void setLoadingScreen(ScreenClass screenClass) = 0;
    virtual void show(ScreenBasePtr screen, int time = 1, const std::string& transition = "",
                      bool cache = true, std::any parameter = {}) = 0;
    virtual void showPopup(ScreenBasePtr screen, bool clearWindows = false, int time = 1,
                           const std::string& transition = "") = 0;
    virtual void closePopUp(bool closeAll = false) = 0;
    virtual void clearCache() = 0;
    virtual std::shared_ptr<plat::DisplayObjectContainer> getParticleLayer() = 0;
};

}  // namespace qm
