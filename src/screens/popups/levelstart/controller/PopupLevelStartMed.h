#pragma once

#include "corvex/social/WallPostDataVO.h"
#include "platform/core/ValueEvent.h"
#include "screens/PopupBaseMed.h"

namespace qm {

// PLAY (or REPLAY for a finished level) opens the play screen on the level; a power-up opens
// the buy popup over this one; the share strip posts to the social network. The power-up
// counts follow the inventory.
class PopupLevelStartMed : public PopupBaseMed {
  public:
    void onRegister() override;

    // The share post of the level start popup.
    static WallPostDataVO wallPost();

  private:
    void onPlay(plat::Event& e);
    void onPowerupClicked(plat::ValueEvent<int>& e);
    void onFacebookClicked(plat::Event& e);
    void onPowerupUpdated(plat::Event& e);
    bool _playing = false;
};

}  // namespace qm
