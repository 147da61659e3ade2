#include "StartUpCMD.h"

#include "GameConfig.h"
#include "GameContext.h"
#include "QuillmereMainFull.h"
#include "corvex/ad/VungleModel.h"
#include "corvex/core/APIManager.h"
#include "corvex/social/Facebook.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/keyboard/model/KeyboardModel.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/AssetManagerList.h"
#include "modules/resources/model/AssetModel.h"
#include "modules/resources/model/EmbedAssets.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/sound/model/SoundModel.h"
#include "modules/ui/GameUI.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/io/Folders.h"
#include "screens/transitions/ScreenTransition.h"
#include "utils/MeasureScene.h"

namespace qm {

void StartUpCMD::execute() {
    auto& screens = inject<ScreenManagerModel>();
    inject<AssetModel>();
    inject<SoundModel>();
    // Made here by its first injection: from now on the Back key is handled.
    inject<KeyboardModel>();

    VungleModel::rewardFunction = &QuillmereMainFull::videoWatched;
    Facebook::profileCallBack = &QuillmereMainFull::facebookProfileFetched;

    plat::Context* ctx = &context();
    plat::LifeGuard life(dynamic_cast<plat::Trackable*>(ctx));
    GameConfig::dispatcher = [ctx, life](plat::Event& e) {
        if (life.alive())
            ctx->dispatch(e);
        else
            plat::Log::line("The game's context is gone; dropped \"" + e.type() + "\"");
    };

    initializeEmbeddedAssets();

    GameUI::setGetTexture(inject<AssetModel>().textureLookup());

    // The texture-name to asset-store map.
    AssetList assetList;

    screens.manager->setDisplay(context().contextView());
    // Pages of pictures only some screens show are decoded for the screen coming in and freed
    // once no shown screen holds any of their pictures.
    AssetModel* assets = &inject<AssetModel>();
    plat::LifeGuard assetsLife(assets);
    screens.manager->setAssetHooks(
        [assets, assetsLife] {
            plat::AssetStore* store = assetsLife.alive() ? assets->assetManager(AssetManagerList::PERMANENT) : nullptr;
            return !store || !store->decoding();
        },
        [assets, assetsLife] {
            if (!assetsLife.alive()) return;
            if (plat::AssetStore* store = assets->assetManager(AssetManagerList::PERMANENT)) store->releaseUnusedGroups();
        });

    ScreenChangeEvent mainMenu(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU,
                               ScreenTransition::INSTANT);
    dispatch(mainMenu);

    // Without the content folder nothing below can be read: say so first, and where it was looked for.
    if (!plat::Folders::isFolder(plat::Folders::appDir()))
        plat::Log::line("StartUpCMD: the content folder is missing: looked for " + plat::Folders::appDir().string() +
                        " (from " + plat::Folders::appDirSource() +
                        "); no textures, sounds or levels can be read");

    // Finishes on a later frame, after everything below.
    inject<AssetModel>().loadAssetManagerByListName(AssetManagerList::PERMANENT);

    // Synchronous: the save is applied before the assets can finish loading.
    DbEvent load(DbEvent::LOAD_GAME);
    dispatch(load);

    // A measuring run (scripts/measure -o) goes on to the screen it names.
    MeasureScene::startIfAsked(context());

    APIManager::instance().init();
}

void StartUpCMD::initializeEmbeddedAssets() {
    EmbedAssets::Toonish font;
    EmbedAssets::Verdana buttonFont;
}

}  // namespace qm
