#pragma once

#include "platform/framework/Mediator.h"

namespace qm {

class IAssetModel;
class PopupBaseVC;
class UserModel;

// Base mediator of every popup. A popup's mediator runs, in its registration: this
// registration, initBaseContent(view), its own view listeners, then the view's content. It
// closes through close() (ending a level's pause), close(false) (keeping it), or by raising
// the close request itself.
class PopupBaseMed : public plat::Mediator {
  public:
    void onRegister() override;
    // Keeps the view and builds its frame with the asset model and the player's coins.
    void initBaseContent(PopupBaseVC& view);

  protected:
    virtual void onCoinUpdate(plat::Event& e);
    virtual void onCloseClicked(plat::Event& e);
    // Closes the top popup; then, with triggerPause, ends the level's pause.
    void close(bool triggerPause = true);

    // The asset model, or null while none is part of the build.
    IAssetModel* assetModel();
    UserModel& userModel();
    unsigned userCoins();

    template <class V>
    V& viewAs() const {
        return static_cast<V&>(*viewComponent());
    }

  private:
    void onWheelClosed(plat::Event& e);

    PopupBaseVC* _popupView = nullptr;
};

}  // namespace qm
