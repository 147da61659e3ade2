#include "QuillmereMainFull.h"

#include "Game.h"
#include "GameConfig.h"
#include "GameContext.h"
#include "corvex/ad/AdManager.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "corvex/core/events/ApiManagerEvent.h"
#include "corvex/gameservices/GameServicesManager.h"
#include "corvex/gameservices/GooglePlayGameServiceModel.h"
#include "corvex/social/Facebook.h"
#include "corvex/sound/SoundManager.h"
#include "modules/db/controller/SaveGroup.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/resources/model/EmbedAssets.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/controller/events/SaveEvent.h"
#include "modules/user/controller/events/UserEvent.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/geom/Geometry.h"
#include "screens/popups/alert/model/PopupAlertDataVO.h"

namespace qm {

QuillmereMainFull::QuillmereMainFull(plat::Application& app,
                                     const std::function<void(GameContext&)>& beforeStartup)
    : _app(app) {
    const double nativeW = app.nativeWidth();
    const double nativeH = app.nativeHeight();
    // Every layout is made in a space 720 wide; its height follows the screen's aspect.
    if (nativeW > 0 && nativeH > 0) GameConfig::RESOLUTION.y = GameConfig::RESOLUTION.x * nativeH / nativeW;

    // The backdrop over the whole screen, the splash centred on it at its own size.
    auto& overlay = app.nativeOverlay();
    QUAD = overlay.add(EmbedAssets::QUAD_IMAGE(), plat::Rectangle{0, 0, nativeW, nativeH});
    plat::TexturePtr splash = EmbedAssets::SPLASH_IMAGE();
    STAGE = overlay.add(splash, (nativeW - splash->width()) * 0.5, (nativeH - splash->height()) * 0.5);

    // Before the library starts, so no notice can be missed.
    auto& bus = APIManager::dispatcher;
    bus.addEventListener(ApiManagerEvent::API_MANAGER_INITIALIZED, this, &QuillmereMainFull::apiInitialised);
    bus.addEventListener(GooglePlayGameServiceModel::USER_CANCELED_SIGN_IN, this,
                         &QuillmereMainFull::userCanceledSignIn);
    bus.addEventListener(GooglePlayGameServiceModel::USER_SIGNED_IN, this, &QuillmereMainFull::userSignedIn);
    bus.addEventListener(GooglePlayGameServiceModel::SCORE_SUBMITTED, this,
                         &QuillmereMainFull::onScoreSubmitted);
    bus.addEventListener(GooglePlayGameServiceModel::SCORE_SUBMIT_FAILED, this,
                         &QuillmereMainFull::onScoreSubmitFailed);

    plat::Stage& stage = app.stage();
    stage.setStageSize(GameConfig::RESOLUTION.x, GameConfig::RESOLUTION.y);
    _game = std::make_shared<Game>();
    if (beforeStartup) beforeStartup(_game->context());
    // The context starts here, as the root enters the stage.
    stage.addChild(_game);

    // Root created: the design area covers the screen. As the design height follows the
    // screen's aspect this only scales; it comes after the screen manager's own fit and holds.
    app.setViewport(plat::fitRectangle({0, 0, GameConfig::RESOLUTION.x, GameConfig::RESOLUTION.y},
                                       {0, 0, nativeW, nativeH}, plat::ScaleMode::NoBorder));

    app.setKeepAwake(true);
    app.addEventListener(plat::Application::DEACTIVATE, this,
                         &QuillmereMainFull::applicationDeactivateHandler);
    app.addEventListener(plat::Application::ACTIVATE, this, &QuillmereMainFull::applicationActivateHandler);
    app.addEventListener(plat::Application::EXIT_REQUESTED, this, &QuillmereMainFull::applicationExitHandler);
}

QuillmereMainFull::~QuillmereMainFull() {
    APIManager::dispatcher.removeListenersOf(this);
    _app.removeListenersOf(this);
    for (auto* picture : {&STAGE, &QUAD}) {
        if (*picture && _app.nativeOverlay().contains(*picture)) _app.nativeOverlay().remove(*picture, true);
        picture->reset();
    }
    // The context (and with it every model, the save store included) goes before the stage.
    if (_game) _game->removeFromParent();
    _game.reset();
}

void QuillmereMainFull::videoWatched() {
    ++GameConfig::watchedVideoCountPerSession;
    addCoin(5);
}

void QuillmereMainFull::addCoin(int amount) {
    CoinEvent add(CoinEvent::ADD, static_cast<unsigned>(amount));
    GameConfig::dispatch(add);
    auto alert = std::make_shared<PopupAlertDataVO>();
    alert->header = "Congrats!";
    alert->alert = std::to_string(amount) + " coins added!";
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::ALERT, alert);
    GameConfig::dispatch(show);
}

void QuillmereMainFull::facebookProfileFetched(const FacebookProfile& profile) {
    UserEvent rename(UserEvent::UPDATE_NAME, profile.name);
    GameConfig::dispatch(rename);
    SaveEvent avatar(SaveEvent::FACEBOOK_AVATAR, profile.id);
    GameConfig::dispatch(avatar);
}

void QuillmereMainFull::apiInitialised(plat::Event&) {
    if (GameConfig::allowAds) {
        APIManager::instance().adManager().showAd("gameStart");
        APIManager::instance().adManager().toggleVisibility(false);
    }
    UserEvent signIn(UserEvent::ATTEMPT_SIGN_IN);
    GameConfig::dispatch(signIn);
}

void QuillmereMainFull::userCanceledSignIn(plat::Event&) {
    UserEvent e(UserEvent::USER_CANCELED_SIGN_IN);
    GameConfig::dispatch(e);
}

void QuillmereMainFull::userSignedIn(plat::Event&) {
    UserEvent e(UserEvent::USER_SIGNED_IN);
    GameConfig::dispatch(e);
    if (GameConfig::willOpenLeaderBoardOnSignIn) {
        UserEvent send(UserEvent::ATTEMPT_SEND_HIGH_SCORE);
        GameConfig::dispatch(send);
    }
}

void QuillmereMainFull::onScoreSubmitted(plat::Event&) {
    if (!GameConfig::willOpenLeaderBoardOnSignIn) return;
    APIManager::instance().gameServiceManager().showAllLeaderboards(CorvexConfig::HIGH_SCORE_LEADER_BOARD);
    GameConfig::willOpenLeaderBoardOnSignIn = false;
}

// The leaderboard a button asked for waited on this submission: it is not opened later by some
// other submission the player did not ask to see.
void QuillmereMainFull::onScoreSubmitFailed(plat::Event&) {
    GameConfig::willOpenLeaderBoardOnSignIn = false;
}

void QuillmereMainFull::applicationDeactivateHandler(plat::Event&) {
    SoundManager::instance().setMute(true);
    plat::Log::line("deactivated");
    // Before start-up has installed the dispatcher there is nothing to pause.
    if (!GameConfig::dispatcher) return;
    PauseEvent pause(PauseEvent::TRIGGER, true, true);
    GameConfig::dispatch(pause);
}

void QuillmereMainFull::applicationExitHandler(plat::Event&) {
    if (!GameConfig::dispatcher || !_game) return;
    // One commit on the way out.
    SaveGroup group(_game->context().injector());
    DbEvent beforeExit(DbEvent::SAVE_BEFORE_EXIT);
    GameConfig::dispatch(beforeExit);
    DbEvent save(DbEvent::SAVE_GAME);
    GameConfig::dispatch(save);
    group.end();
}

void QuillmereMainFull::applicationActivateHandler(plat::Event&) {
    applySilentSwitch();
    SoundManager::instance().setMute(false);
    plat::Log::line("activated");
}

}  // namespace qm
