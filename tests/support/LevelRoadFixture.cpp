#include "support/LevelRoadFixture.h"

#include <filesystem>
#include <sstream>

#include "GameConfig.h"
#include "corvex/core/APIManager.h"
#include "corvex/sound/SoundManager.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/BootstrapLevel.h"
#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/controller/events/DataEvent.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/controller/events/WorldEvent.h"
#include "modules/particle/controller/events/ParticleEvent.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/screenmanager/controller/BootstrapScreenManager.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/sound/controller/BootstrapSound.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/user/controller/BootstrapUser.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/controller/events/UserEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/TempDir.h"
#include "platform/sound/FakeSoundBackend.h"
#include "platform/support/TestFonts.h"
#include "screens/endscreen/controller/BootstrapEndScreen.h"
#include "screens/popups/alert/controller/BootstrapAlertPopup.h"
#include "screens/popups/buypowerup/controller/BootstrapBuyPowerupPopup.h"
#include "screens/popups/confirmation/controller/BootstrapConfirmationPopup.h"
#include "screens/popups/levelstart/controller/BootstrapLevelStartPopup.h"
#include "screens/popups/pause/controller/BootStrapPausePopup.h"
#include "screens/popups/skiplevel/controller/BootStrapSkipLevelPopup.h"
#include "screens/popups/wheeloffortune/controller/BootstrapWheelOfFortunePopup.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"
#include "support/BoardText.h"

namespace qm::test {

struct LevelRoadFixture::Services {
    TempDir app, storage;
    EnvVar appDir{"QUILLMERE_APP_DIR", app.path().string()};
    EnvVar storageDir{"QUILLMERE_STORAGE_DIR", storage.path().string()};
    EnvVar settings{"QUILLMERE_CORVEX_SETTINGS", (storage / "corvexSettings.json").string()};
    qmtest::CorvexFakes fakes;
};

namespace {

std::string describe(plat::Event& e) {
    std::ostringstream s;
    s << e.type();
    if (auto* c = dynamic_cast<CoinEvent*>(&e)) {
        if (c->type() != CoinEvent::UPDATE_UI) s << " " << c->amount();
    } else if (auto* w = dynamic_cast<WorldEvent*>(&e)) {
        s << " " << w->worldId() << "," << w->levelId();
    } else if (auto* p = dynamic_cast<ParticleEvent*>(&e)) {
        s << " " << p->pX() << "," << p->pY() << " x" << p->amount();
    } else if (auto* c = dynamic_cast<ScreenChangeEvent*>(&e)) {
        s << " " << c->screenName << " " << c->transition;
    } else if (auto* p = dynamic_cast<ScreenPopupEvent*>(&e)) {
        if (p->type() == ScreenPopupEvent::SHOW_POPUP) s << " " << p->popupId();
    } else if (auto* p = dynamic_cast<PauseEvent*>(&e)) {
        s << " " << (p->isActivated() ? "true" : "false");
    } else if (auto* p = dynamic_cast<PowerUpEvent*>(&e)) {
        s << " " << p->powerUpType() << "," << p->amount();
    } else if (auto* v = dynamic_cast<SoundEvent*>(&e)) {
        if (v->type() == SoundEvent::SFX_VOLUME || v->type() == SoundEvent::MUSIC_VOLUME)
            s << " " << v->volume();
    } else if (auto* g = dynamic_cast<GameEngineEvent*>(&e)) {
        if (g->levelFinishData()) s << " " << g->levelFinishData()->finishType;
    }
    return s.str();
}

const std::vector<std::string> kLogged = {CoinEvent::ADD,
                                          CoinEvent::REMOVE,
                                          CoinEvent::UPDATE_UI,
                                          WorldEvent::UNLOCK_NEXT_LEVEL,
                                          ParticleEvent::ADD_STAR,
                                          DbEvent::SAVE_GAME,
                                          UserEvent::ATTEMPT_SEND_HIGH_SCORE,
                                          ScreenChangeEvent::CHANGE_SCREEN,
                                          ScreenPopupEvent::SHOW_POPUP,
                                          ScreenPopupEvent::CLOSE_POPUP,
                                          PauseEvent::TRIGGER,
                                          PowerUpEvent::BUY,
                                          PowerUpEvent::UPDATED,
                                          SoundEvent::SFX_VOLUME,
                                          SoundEvent::MUSIC_VOLUME,
                                          GameEngineEvent::LEVEL_QUIT,
                                          GameEngineEvent::LEVEL_COMPLETED,
                                          GameEngineEvent::SKIP_LEVEL,
                                          WheelEvent::WHEEL_DISMISSED};

}  // namespace

LevelRoadFixture::LevelRoadFixture() {
    GameConfig::resetForLaunch();
    APIManager::resetForTests();
    plat::Log::setEcho(false);
    // Repeatable draws, and none left queued by an earlier test.
    plat::Random::main().seed(0x5eed);
    SoundManager::reset(std::make_shared<plat::FakeSoundBackend>());
    testsupport::registerGameFonts();
    GameConfig::RESOLUTION.y = harness.stage().stageHeight();
    root = harness.stage().addChild(std::make_shared<plat::Sprite>());
    context.setContextView(root);
    for (const std::string& type : kLogged) record(type, describe);

    auto art = std::make_shared<ArtAssetModel>(context);
    assets = art.get();
    context.injector().mapValue<IAssetModel>(art);
    auto& commands = context.commandMap();
    commands.execute<BootstrapScreenManager>();
    commands.execute<BootstrapLevel>();
    commands.execute<BootstrapSound>();
    commands.execute<BootstrapAlertPopup>();
    commands.execute<BootstrapConfirmationPopup>();
    commands.execute<BootstrapPowerUp>();
    commands.execute<BootstrapEndScreen>();
    commands.execute<BootStrapSkipLevelPopup>();
    commands.execute<BootStrapPausePopup>();
    commands.execute<BootstrapLevelStartPopup>();
    commands.execute<BootstrapBuyPowerupPopup>();
    commands.execute<BootstrapUser>();
    commands.execute<BootstrapWheelOfFortunePopup>();
    manager().setDisplay(root);
    GameConfig::permanentAssetsLoaded = true;
}

qmtest::CorvexFakes& LevelRoadFixture::startServices() {
    _services = std::make_unique<Services>();
    std::filesystem::copy_file(std::filesystem::path(QM_SOURCE_DIR) / "content/corvexConfig.json",
                               _services->app / "corvexConfig.json");
    _services->fakes.install();
    APIManager::instance().init();
    run(50);  // the configuration arrives on a later frame
    return _services->fakes;
}

LevelRoadFixture::~LevelRoadFixture() {
    context.mediatorMap().removeAll();
    APIManager::resetForTests();
    _services.reset();
    SoundManager::reset();
    GameConfig::resetForLaunch();
    plat::Log::setEcho(true);
}

void LevelRoadFixture::record(const std::string& type, std::function<std::string(plat::Event&)> what) {
    // Each recording its own identity: one type may be recorded more than once.
    const std::string key = type + "#" + std::to_string(++_recordings);
    context.eventDispatcher().addEventListener(type, plat::ListenerKey::named(this, key),
                                               [this, what](plat::Event& e) { events.push_back(what(e)); });
}

std::vector<std::string> LevelRoadFixture::eventsOf(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const std::string& line : events)
        for (const std::string& p : prefixes)
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                break;
            }
    return out;
}

ScreenManager& LevelRoadFixture::manager() {
    return *context.injector().get<ScreenManagerModel>().manager;
}

void LevelRoadFixture::makeWorlds(const std::vector<int>& levelsPerWorld) {
    auto data = std::make_shared<WorldModelDataVO>();
    data->version = 1;
    for (std::size_t w = 0; w < levelsPerWorld.size(); ++w) {
        auto world = std::make_shared<WorldDataVO>();
        world->id = static_cast<unsigned>(w);
        for (int l = 0; l < levelsPerWorld[w]; ++l) {
            auto level = boardFromText({"S0", "I0", "I0", "I0", "I0", "I0", "I1", "F0"}, 90, 100);
            level->worldId = static_cast<unsigned>(w);
            level->levelIndex = static_cast<unsigned>(l);
            world->levels.push_back(level);
        }
        data->allWorlds.push_back(world);
    }
    // Straight into the model, as the save store's load would, without reading the level file.
    context.commandMap().unmapEvent<ParseWorldDataCMD>(DataEvent::PARSE_WORLD_DATA);
    worlds().init(data);
}

void LevelRoadFixture::setCoins(int coins) {
    user().removeCoins(user().getUserCoins());
    user().addCoins(coins);
}

void LevelRoadFixture::showPopup(const std::string& id, std::any record) {
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, id, std::move(record));
    dispatch(show);
}

void LevelRoadFixture::changeScreen(const std::string& name, std::any parameter,
                                    const std::string& transition) {
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, name, transition, std::move(parameter));
    dispatch(change);
}

void LevelRoadFixture::startLevel(int world, int level) {
    auto record = worlds().getLevel(world, level);
    GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, record);
    dispatch(init);
    GameEngineTimerEvent start(GameEngineTimerEvent::START_TIMER);
    dispatch(start);
    GameEngineEvent snapshot(GameEngineEvent::UPDATE_LEVEL_DATA, record);
    dispatch(snapshot);
}

void LevelRoadFixture::tap(const plat::DisplayObject& object) {
    plat::Rectangle b = object.getBounds(&harness.stage());
    harness.tap(b.x + b.width / 2, b.y + b.height / 2);
}

std::string LevelRoadFixture::pngPath(const std::string& name) {
    auto dir = std::filesystem::path(QM_APP_DIR).parent_path() / "screens";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

}  // namespace qm::test
