#pragma once

// A headless application with a context wired like the game's frame: the screen manager on a
// root view, the three dialogs mapped, the font registered, and a log of the bus events the
// popups raise.

#include <memory>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "corvex/core/APIManager.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/resources/model/EmbedAssets.h"
#include "modules/screenmanager/controller/BootstrapScreenManager.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/framework/Context.h"
#include "platform/testing/Harness.h"
#include "screens/popups/alert/controller/BootstrapAlertPopup.h"
#include "screens/popups/confirmation/controller/BootstrapConfirmationPopup.h"
#include "screens/popups/difficulty/controller/BootstrapDifficultyPopup.h"
#include "support/StandInAssets.h"

namespace qmtest {

struct FrameHarness {
    FrameHarness() {
        qm::GameConfig::resetForLaunch();
        qm::APIManager::resetForTests();
        qm::EmbedAssets::Toonish font;
        qm::GameConfig::RESOLUTION.y = harness.stage().stageHeight();
        root = harness.stage().addChild(std::make_shared<plat::Sprite>());
        context = std::make_unique<plat::Context>();
        context->setContextView(root);
        assets = std::make_shared<StandInAssets>();
        context->injector().mapValue<qm::IAssetModel>(assets);
        auto& commands = context->commandMap();
        commands.execute<qm::BootstrapScreenManager>();
        commands.execute<qm::BootstrapAlertPopup>();
        commands.execute<qm::BootstrapConfirmationPopup>();
        commands.execute<qm::BootstrapDifficultyPopup>();
        manager().setDisplay(root);
        record(qm::ScreenPopupEvent::CLOSE_POPUP, [](plat::Event&) { return std::string("close"); });
        record(qm::PauseEvent::TRIGGER, [](plat::Event& e) {
            return std::string("pause ") + (static_cast<qm::PauseEvent&>(e).isActivated() ? "true" : "false");
        });
    }
    ~FrameHarness() {
        context.reset();
        qm::APIManager::resetForTests();
        qm::GameConfig::resetForLaunch();
    }

    qm::ScreenManager& manager() { return *context->injector().get<qm::ScreenManagerModel>().manager; }
    bool dispatch(plat::Event& e) { return context->dispatch(e); }
    void showPopup(const std::string& id, std::any record = {}) {
        qm::ScreenPopupEvent show(qm::ScreenPopupEvent::SHOW_POPUP, id, std::move(record));
        dispatch(show);
    }
    template <class V>
    std::shared_ptr<V> top() {
        return std::dynamic_pointer_cast<V>(manager().topPopup());
    }
    // Notes "what" in the event log each time `type` is raised on the bus.
    void record(const std::string& type, std::function<std::string(plat::Event&)> what) {
        context->eventDispatcher().addEventListener(
            type, plat::ListenerKey::named(this, type),
            [this, what](plat::Event& e) { events.push_back(what(e)); });
    }

    plat::testing::Harness harness;
    std::shared_ptr<plat::Sprite> root;
    std::unique_ptr<plat::Context> context;
    std::shared_ptr<StandInAssets> assets;
    std::vector<std::string> events;
};

}  // namespace qmtest
