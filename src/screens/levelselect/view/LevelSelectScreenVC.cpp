/*
 * Adds a back button to the base map and turns its tap into BACK_CLICKED, leaving the change of
 * screen to whoever listens. On exit the view removes and disposes itself before the base hook
 * runs.
 */
#include "screens/levelselect/view/LevelSelectScreenVC.h"

#include "GameConfig.h"
#include "controls/IconButton.h"
#include "modules/resources/model/AssetList.h"

namespace qm {

void LevelSelectScreenVC::addContent(IAssetModel& assetModel) {
    LevelSelectBase::addContent(assetModel);
    _backButton = std::make_shared<IconButton>(texture(AssetList::BUTTON_BG_1), texture(AssetList::BACK_ICON),
                                               texture(AssetList::BUTTON_BG_2));
    // The button's own height sets its y, leaving a margin of 10 below it.
    _backButton->setPosition(10, GameConfig::RESOLUTION.y - _backButton->height() - 10);
    _backButton->addEventListener(ButtonBase::TRIGGERED, this, &LevelSelectScreenVC::onBack);
    addChild(_backButton);
    dispatchEventWith(ON_CONTENT_READY);
}

void LevelSelectScreenVC::onBack(plat::Event&) {
    dispatchEventWith(BACK_CLICKED);
}

void LevelSelectScreenVC::didExitScene() {
    // Whoever called still holds the screen; keep it alive to the end of this call anyway.
    auto self = sharedAs<LevelSelectScreenVC>();
    removeFromParent();
    dispose();
    LevelSelectBase::didExitScene();
}

}  // namespace qm
