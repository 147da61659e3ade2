#include "modules/keyboard/model/KeyboardModel.h"

#include "GameConfig.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/framework/Context.h"
#include "platform/input/KeyboardEvent.h"
#include "screens/ScreenBase.h"
#include "screens/popups/confirmation/model/PopupConfirmationDataVO.h"

namespace qm {

namespace {

plat::ListenerKey exitPopupKey(const KeyboardModel* owner) {
    return plat::ListenerKey::named(owner, "exitPopupGone");
}

}  // namespace

KeyboardModel::KeyboardModel(plat::Context& context) : _context(context) {
    auto view = context.contextView();
    plat::Stage* stage = view ? view->stage() : nullptr;
    if (!stage) {
        plat::Log::line("KeyboardModel: the context's view is not on a stage; no keys are heard");
        return;
    }
    _stage = stage->sharedAs<plat::Stage>();
    stage->addEventListener(plat::KeyboardEvent::KEY_DOWN, this, &KeyboardModel::onMainKeyDown);
}

KeyboardModel::~KeyboardModel() {
    if (auto stage = _stage.lock())
        stage->removeEventListener(plat::KeyboardEvent::KEY_DOWN, this, &KeyboardModel::onMainKeyDown);
    if (auto popup = _exitPopup.lock())
        popup->removeEventListener(plat::DisplayObject::REMOVED_FROM_STAGE, exitPopupKey(this));
}

void KeyboardModel::onMainKeyDown(plat::KeyboardEvent& e) {
    handleKeyDown(e.keyCode, e);
}

void KeyboardModel::handleKeyDown(unsigned keyCode, plat::Event& e) {
    // Nothing reaches the system's default handling, and no other listener hears the key.
    e.preventDefault();
    e.stopImmediatePropagation();
    // A service's full-screen page or dialog over the game takes Back, as on a device: it never
    // reaches the screen beneath.
    if (keyCode == BACK_KEY_CODE && CorvexOverlay::back()) return;
    if (keyCode != BACK_KEY_CODE || GameConfig::isExitPopupActive || !GameConfig::permanentAssetsLoaded)
        return;

    GameConfig::isExitPopupActive = true;
    auto record = std::make_shared<PopupConfirmationDataVO>();
    record->header = "Exit";
    record->question = "Are you sure?";
    plat::LifeGuard life(this);
    record->callback = [this, life](bool answer) {
        if (life.alive()) exitGameCallback(answer);
    };
    watchExitPopup(record);
}

void KeyboardModel::watchExitPopup(const std::shared_ptr<PopupConfirmationDataVO>& record) {
    auto& screens = _context.injector().get<ScreenManagerModel>();
    ScreenBasePtr before = screens.topPopup();
    std::size_t countBefore = screens.popupCount();

    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::CONFIRMATION, record);
    _context.dispatch(show);

    ScreenBasePtr opened = screens.topPopup();
    if (!opened || opened == before || screens.popupCount() <= countBefore) {
        // Nothing was opened: a set guard would block Back for the rest of the run.
        plat::Log::line("KeyboardModel: the exit confirmation did not open");
        GameConfig::isExitPopupActive = false;
        return;
    }
    // However the confirmation leaves the stack (its answer, a screen change closing the top
    // popup, a close-all), the guard is cleared with it.
    _exitPopup = opened;
    plat::LifeGuard life(this);
    opened->addEventListener(
        plat::DisplayObject::REMOVED_FROM_STAGE, exitPopupKey(this),
        [this, life](plat::Event&) {
            if (life.alive()) onExitPopupGone();
        },
        this);
}

void KeyboardModel::onExitPopupGone() {
    GameConfig::isExitPopupActive = false;
    if (auto popup = _exitPopup.lock())
        popup->removeEventListener(plat::DisplayObject::REMOVED_FROM_STAGE, exitPopupKey(this));
    _exitPopup.reset();
}

void KeyboardModel::exitGameCallback(bool answer) {
    GameConfig::isExitPopupActive = false;
    if (!answer) return;
    // Whatever changed since the last save (the intro flag, the map's water) goes with it.
    DbEvent save(DbEvent::SAVE_GAME);
    _context.dispatch(save);
    // The frame loop ends after the current frame; the context and its models close with it.
    if (auto* app = plat::Application::current())
        app->exit();
    else
        plat::Log::line("KeyboardModel: no application to exit");
}

}  // namespace qm
