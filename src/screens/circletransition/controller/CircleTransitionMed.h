#pragma once

#include "platform/framework/Mediator.h"
#include "screens/circletransition/view/CircleTransitionVC.h"

namespace plat {
class Event;
}

namespace qm {

class AssetModel;
class CircleTransitionEvent;

// Hands the overlay the asset model once the permanent assets are there, and passes it the
// open, close and centre requests of the bus.
class CircleTransitionMed : public plat::MediatorOf<CircleTransitionVC> {
  public:
    void onRegister() override;

  private:
    void onAssetsLoaded(plat::Event& e);
    void onSetCoordinate(CircleTransitionEvent& e);
    void onOpen(CircleTransitionEvent& e);
    void onClose(CircleTransitionEvent& e);

    AssetModel* _assetModel = nullptr;
};

}  // namespace qm
