#include "GameContext.h"

#include "StartUpCMD.h"
#include "modules/db/controller/BootstrapDB.h"
#include "modules/keyboard/controller/BootstrapKeyboard.h"
#include "modules/language/controller/BootstrapLanguage.h"
#include "modules/level/controller/BootstrapLevel.h"
#include "modules/particle/controller/BootstrapParticle.h"
#include "modules/pipe/controller/BootstrapPipe.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "modules/resources/controller/BootstrapResources.h"
#include "modules/screenmanager/controller/BootstrapScreenManager.h"
#include "modules/sound/controller/BootstrapSound.h"
#include "modules/user/controller/BootstrapUser.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/framework/Command.h"
#include "screens/circletransition/controller/BootstrapCircleTransition.h"
#include "screens/endscreen/controller/BootstrapEndScreen.h"
#include "screens/leveldesign/controller/BootstrapLevelDesignMenu.h"
#include "screens/levelselect/controller/BootstrapLevelSelectScreen.h"
#include "screens/mainmenu/controller/BootstrapMainMenu.h"
#include "screens/playscreen/controller/BootstrapPlayScreen.h"
#include "screens/popups/alert/controller/BootstrapAlertPopup.h"
#include "screens/popups/buypowerup/controller/BootstrapBuyPowerupPopup.h"
#include "screens/popups/confirmation/controller/BootstrapConfirmationPopup.h"
#include "screens/popups/difficulty/controller/BootstrapDifficultyPopup.h"
#include "screens/popups/levelstart/controller/BootstrapLevelStartPopup.h"
#include "screens/popups/pause/controller/BootStrapPausePopup.h"
#include "screens/popups/skiplevel/controller/BootStrapSkipLevelPopup.h"
#include "screens/popups/unlockworld/controller/BootstrapUnlockWorldPopup.h"
#include "screens/popups/wheeloffortune/controller/BootstrapWheelOfFortunePopup.h"

namespace qm {

namespace {

template <class C>
inline const char* g_stepName = "";

// Runs a start-up command and notes it on the context, so the order can be checked.
template <class C>
class StartupCommand : public C {
  public:
    void execute() override {
        plat::Log::line(std::string("Start-up: ") + g_stepName<C>);
        if (auto* game = dynamic_cast<GameContext*>(&this->context())) game->noteStartupStep(g_stepName<C>);
        C::execute();
    }
};

using MapFn = void (*)(plat::CommandMap&);

template <class C>
MapFn step(const char* name) {
    g_stepName<C> = name;
    return [](plat::CommandMap& commands) {
        commands.mapEvent<StartupCommand<C>>(GameContext::STARTUP_COMPLETE, true);
    };
}

}  // namespace

const std::vector<GameContext::StartupStep>& GameContext::startupSteps() {
    // A module's bootstrap joins by filling its mapping in; the order never changes.
    static const std::vector<StartupStep> steps = {
        {"BootstrapScreenManager", step<BootstrapScreenManager>("BootstrapScreenManager")},
        {"BootstrapCircleTransition", step<BootstrapCircleTransition>("BootstrapCircleTransition")},
        {"BootstrapMainMenu", step<BootstrapMainMenu>("BootstrapMainMenu")},
        {"BootstrapLevelDesignMenu", step<BootstrapLevelDesignMenu>("BootstrapLevelDesignMenu")},
        {"BootstrapLevel", step<BootstrapLevel>("BootstrapLevel")},
        {"BootstrapSound", step<BootstrapSound>("BootstrapSound")},
        {"BootstrapResources", step<BootstrapResources>("BootstrapResources")},
        {"BootstrapAlertPopup", step<BootstrapAlertPopup>("BootstrapAlertPopup")},
        {"BootstrapConfirmationPopup", step<BootstrapConfirmationPopup>("BootstrapConfirmationPopup")},
        {"BootstrapLanguage", step<BootstrapLanguage>("BootstrapLanguage")},
        {"BootstrapPipe", step<BootstrapPipe>("BootstrapPipe")},
        {"BootstrapDB", step<BootstrapDB>("BootstrapDB")},
        {"BootstrapPlayScreen", step<BootstrapPlayScreen>("BootstrapPlayScreen")},
        {"BootstrapPowerUp", step<BootstrapPowerUp>("BootstrapPowerUp")},
        {"BootstrapEndScreen", step<BootstrapEndScreen>("BootstrapEndScreen")},
        {"BootStrapSkipLevelPopup", step<BootStrapSkipLevelPopup>("BootStrapSkipLevelPopup")},
        {"BootStrapPausePopup", step<BootStrapPausePopup>("BootStrapPausePopup")},
        {"BootstrapLevelStartPopup", step<BootstrapLevelStartPopup>("BootstrapLevelStartPopup")},
        {"BootstrapBuyPowerupPopup", step<BootstrapBuyPowerupPopup>("BootstrapBuyPowerupPopup")},
        {"BootstrapUnlockWorldPopup", step<BootstrapUnlockWorldPopup>("BootstrapUnlockWorldPopup")},
        {"BootstrapLevelSelectScreen", step<BootstrapLevelSelectScreen>("BootstrapLevelSelectScreen")},
        {"BootstrapUser", step<BootstrapUser>("BootstrapUser")},
        {"BootstrapWheelOfFortunePopup", step<BootstrapWheelOfFortunePopup>("BootstrapWheelOfFortunePopup")},
        {"BootstrapParticle", step<BootstrapParticle>("BootstrapParticle")},
        {"BootstrapKeyboard", step<BootstrapKeyboard>("BootstrapKeyboard")},
        {"BootstrapDifficultyPopup", step<BootstrapDifficultyPopup>("BootstrapDifficultyPopup")},
        {"StartUpCMD", step<StartUpCMD>("StartUpCMD")},
    };
    return steps;
}

GameContext::GameContext(plat::DisplayObjectContainer* contextView, bool autoStartup) : _view(contextView) {
    if (!_view || !autoStartup) return;
    if (_view->onStage())
        startup();
    else
        _view->addEventListener(plat::DisplayObject::ADDED_TO_STAGE, this, &GameContext::onViewAddedToStage);
}

GameContext::~GameContext() = default;

void GameContext::onViewAddedToStage(plat::Event&) {
    _view->removeEventListener(plat::DisplayObject::ADDED_TO_STAGE, this, &GameContext::onViewAddedToStage);
    startup();
}

void GameContext::startup() {
    if (_started) {
        plat::Log::line("GameContext.startup() called again; ignored");
        return;
    }
    _started = true;
    if (_view && !contextView()) setContextView(_view->sharedAs<plat::DisplayObjectContainer>());
    for (const StartupStep& s : startupSteps())
        if (s.map) s.map(commandMap());
    plat::Event started(STARTUP_COMPLETE);
    dispatch(started);
}

void GameContext::shutdown() {
    plat::Event done(SHUTDOWN_COMPLETE);
    dispatch(done);
}

}  // namespace qm
