#pragma once

// A headless application for the menus and the world map: a context wired like the game's
// (screen manager on a root view, the dialogs, the pipe, level and user modules, the drawn art
// as the asset model), the fonts registered, and a log of chosen bus events.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "corvex/core/APIManager.h"
#include "modules/level/controller/BootstrapLevel.h"
#include "modules/pipe/controller/BootstrapPipe.h"
#include "modules/resources/model/AssetList.h"
#include "modules/screenmanager/controller/BootstrapScreenManager.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/user/controller/BootstrapUser.h"
#include "platform/framework/Context.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "screens/popups/alert/controller/BootstrapAlertPopup.h"
#include "screens/popups/confirmation/controller/BootstrapConfirmationPopup.h"
#include "support/PipeTestSupport.h"

namespace qmtest {

struct MenusHarness {
    explicit MenusHarness(int nativeWidth = 720, int nativeHeight = 1280)
        : harness(plat::testing::Harness::Options{nativeWidth, nativeHeight, 720}) {
        qm::GameConfig::resetForLaunch();
        qm::APIManager::resetForTests();
        qm::AssetList::resetForLaunch();
        qm::AssetList list;  // fills the zone map, as start-up does
        testsupport::registerGameFonts();
        qm::GameConfig::RESOLUTION.y = harness.stage().stageHeight();
        root = harness.stage().addChild(std::make_shared<plat::Sprite>());
        context = std::make_unique<plat::Context>();
        context->setContextView(root);
        assets = std::make_shared<qm::test::ArtAssetModel>(*context);
        context->injector().mapValue<qm::AssetModel>(assets);
        context->injector().mapValue<qm::IAssetModel>(assets);
        auto& commands = context->commandMap();
        commands.execute<qm::BootstrapScreenManager>();
        commands.execute<qm::BootstrapAlertPopup>();
        commands.execute<qm::BootstrapConfirmationPopup>();
        commands.execute<qm::BootstrapLevel>();
        commands.execute<qm::BootstrapPipe>();
        commands.execute<qm::BootstrapUser>();
        manager().setDisplay(root);
    }
    ~MenusHarness() {
        manager().closePopUp(true);
        context->mediatorMap().removeAll();
        context.reset();
        qm::APIManager::resetForTests();
        qm::AssetList::resetForLaunch();
        qm::GameConfig::resetForLaunch();
    }

    qm::ScreenManager& manager() { return *context->injector().get<qm::ScreenManagerModel>().manager; }
    template <class T>
    T& inject() {
        return context->injector().get<T>();
    }
    bool dispatch(plat::Event& e) { return context->dispatch(e); }
    void changeScreen(const std::string& name, const std::string& transition) {
        qm::ScreenChangeEvent change(qm::ScreenChangeEvent::CHANGE_SCREEN, name, transition);
        dispatch(change);
    }
    template <class V>
    std::shared_ptr<V> screen() {
        return std::dynamic_pointer_cast<V>(manager().currentScreen());
    }
    template <class V>
    std::shared_ptr<V> top() {
        return std::dynamic_pointer_cast<V>(manager().topPopup());
    }
    // Notes "what" in the event log each time `type` is raised on the bus.
    void record(const std::string& type, std::function<std::string(plat::Event&)> what = {}) {
        context->eventDispatcher().addEventListener(type, plat::ListenerKey::named(this, type),
                                                    [this, type, what](plat::Event& e) {
                                                        events.push_back(what ? what(e) : type);
                                                    });
    }
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), line));
    }
    // Where the tests write their pictures: build/screens.
    static std::string picturePath(const std::string& name) {
        auto dir = std::filesystem::path(QM_APP_DIR).parent_path() / "screens";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    plat::testing::Harness harness;
    std::shared_ptr<plat::Sprite> root;
    std::unique_ptr<plat::Context> context;
    std::shared_ptr<qm::test::ArtAssetModel> assets;
    std::vector<std::string> events;
};

}  // namespace qmtest
