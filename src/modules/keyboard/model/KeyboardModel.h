#pragma once

#include <functional>
#include <memory>

#include "platform/core/Trackable.h"

namespace plat {
class Context;
class Event;
class KeyboardEvent;
class Stage;
}  // namespace plat

namespace qm {

class ScreenBase;
struct PopupConfirmationDataVO;

// Takes every key press of the application. Back closes or answers a service's page or dialog
// that shows over the game; otherwise it asks "Exit" / "Are you sure?"; Yes saves the
// game and ends the application. The exit guard (GameConfig::isExitPopupActive) is set from the
// request until that confirmation has left the popup stack, whichever way it leaves.
class KeyboardModel : public plat::Trackable {
  public:
    static constexpr unsigned BACK_KEY_CODE = 16777238;

    explicit KeyboardModel(plat::Context& context);
    ~KeyboardModel() override;

    // Listens for the application's keys on the stage of the context's view.
    // Every key: Back may open the confirmation; every key's default action is cancelled and
    // the notice goes no further.
    void handleKeyDown(unsigned keyCode, plat::Event& e);

  private:
    void onMainKeyDown(plat::KeyboardEvent& e);
    void exitGameCallback(bool answer);
    void watchExitPopup(const std::shared_ptr<PopupConfirmationDataVO>& record);
    void onExitPopupGone();

    plat::Context& _context;
    std::weak_ptr<ScreenBase> _exitPopup;
    std::weak_ptr<plat::Stage> _stage;
};

}  // namespace qm
