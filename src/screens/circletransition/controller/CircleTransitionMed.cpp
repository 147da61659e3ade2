#include "screens/circletransition/controller/CircleTransitionMed.h"

#include "GameConfig.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/resources/model/AssetModel.h"
#include "screens/circletransition/controller/events/CircleTransitionEvent.h"

namespace qm {

void CircleTransitionMed::onRegister() {
    _assetModel = &inject<AssetModel>();
    addContextListener(CircleTransitionEvent::SET_COORDINATE, &CircleTransitionMed::onSetCoordinate);
    addContextListener(CircleTransitionEvent::OPEN, &CircleTransitionMed::onOpen);
    addContextListener(CircleTransitionEvent::CLOSE, &CircleTransitionMed::onClose);
    addContextListener(AssetEvent::PERMANENT_ASSETS_LOADED, &CircleTransitionMed::onAssetsLoaded);
    if (GameConfig::permanentAssetsLoaded) view().initialize(*_assetModel);
}

void CircleTransitionMed::onAssetsLoaded(plat::Event&) {
    view().initialize(*_assetModel);
}

void CircleTransitionMed::onSetCoordinate(CircleTransitionEvent& e) {
    view().xPoint = e.x();
    view().yPoint = e.y();
}

void CircleTransitionMed::onOpen(CircleTransitionEvent& e) {
    view().tweenMaskOpen(e.x(), e.y());
}

void CircleTransitionMed::onClose(CircleTransitionEvent& e) {
    view().tweenMaskClose(e.x(), e.y());
}

}  // namespace qm
