#pragma once

#include <string>

#include "platform/core/ValueEvent.h"
#include "screens/PopupBaseMed.h"

namespace qm {

// The pause and settings popup: the toggles store the sound settings; in a level the home and
// world-map buttons leave the level behind a confirmation, and closing resumes it.
class PopupPauseMed : public PopupBaseMed {
  public:
    void onRegister() override;

  protected:
    void onCloseClicked(plat::Event& e) override;

  private:
    void onSoundToggle(plat::ValueEvent<unsigned>& e);
    void onMusicToggle(plat::ValueEvent<unsigned>& e);
    void openMainMenuConfirmation(plat::Event& e);
    void openLevelMenuConfirmation(plat::Event& e);
    // Asks before leaving; Yes quits the level and changes to `screenName`.
    void confirmLeaving(const std::string& header, const std::string& screenName);
};

}  // namespace qm
