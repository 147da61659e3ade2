/*
 * Runs the play screen inside a working game context and lets a test drive it from outside:
 * addLevel stores a level, start dispatches the screen change that builds the screen, complete and
 * fail send the endings of a level, and run moves the clock. What the screen does in answer is
 * read from text lines recorded off the same context's bus, or from the analytics records kept
 * beside them. The constructor and destructor both reset process-wide settings, so two fixtures
 * must not be alive at once.
 */
#pragma once

// A headless game context for the play screen: the screen manager on a root view, the level,
// power-up, pipe and user modules, the confirmation dialog and the play screen's bootstrap, the
// drawn art, and a log of the bus events the screen raises (listening before any command, so
// in the order they were raised).

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "corvex/core/APIManager.h"
#include "modules/level/controller/BootstrapLevel.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/controller/BootstrapPipe.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/pipe/controller/events/PipeModeEvent.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/EmbedAssets.h"
#include "modules/screenmanager/controller/BootstrapScreenManager.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/user/controller/BootstrapUser.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/framework/Context.h"
#include "platform/testing/Harness.h"
#include "screens/playscreen/controller/BootstrapPlayScreen.h"
#include "screens/playscreen/controller/PlayScreenMed.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/popups/confirmation/controller/BootstrapConfirmationPopup.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/BoardText.h"
#include "support/PipeTestSupport.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/analytics/IAnalyticsModel.h"

namespace qmtest {

// A level of the test worlds: a straight column from the start down to the finish with one
// piece turned the wrong way at row 3 (one tap there joins them).
inline const std::vector<std::string> kOneTurnLevel = {
    "S0 . . . . .",  //
    "I0 . . L0 . .",  //
    "I0 . . D1 . .",  //
    "I1 . . . . .",  //
    "F0 . . X0! . .",  //
    ". . . . . .",   //
    ". . . . . .",   //
    ". . . . . .",   //
};

// Every analytics event and screen name handed to the fan-out, whole.
class FullAnalytics : public qm::IAnalyticsModel {
  public:
    // Whole records are kept in the order they arrive, so a test can look at any field afterwards.
    void logEvent(const qm::AnalyticLogDataVO& d) override { events.push_back(d); }
    void logScreen(const std::string& name) override { screens.push_back(name); }
    void logError(const std::string&) override {}
    void start() override {}
    // "category action label" of each event of a level's end ("Star_Won", "Level_Finish").
    std::vector<std::string> lines() const {
        // A record without a label gets "-" in its place, so each line still has three parts:
        // category Level_Finish with action A and no label reads "Level_Finish A -".
        std::vector<std::string> out;
        for (const auto& d : events)
            if (d.category == "Star_Won" || d.category == "Level_Finish")
                out.push_back(d.category + " " + d.action + " " + d.label.value_or("-"));
        return out;
    }
    // The same choice of events as lines(), but as full records for checks on fields the text
    // leaves out.
    std::vector<qm::AnalyticLogDataVO> levelEvents() const {
        std::vector<qm::AnalyticLogDataVO> out;
        for (const auto& d : events)
            if (d.category == "Star_Won" || d.category == "Level_Finish") out.push_back(d);
        return out;
    }
    std::vector<qm::AnalyticLogDataVO> events;
    std::vector<std::string> screens;
};

// Owns the context and what hangs on it for the length of one test. References handed out by
// model, manager, screen and med must not be used after it is gone.
class PlayFixture {
  public:
    explicit PlayFixture(int nativeWidth = 720, int nativeHeight = 1280)
        : harness(plat::testing::Harness::Options{nativeWidth, nativeHeight, 720}) {
        // The resets come first so that nothing an earlier test left in these shared settings
        // reaches the objects built below.
        qm::GameConfig::resetForLaunch();
        qm::APIManager::resetForTests();
        qm::AssetList::resetForLaunch();
        // Every snapshot writes the board to the debug log: keep it out of the test output.
        plat::Log::setEcho(false);
        qm::AssetList names;  // fills the zone map, as start-up does
        qm::EmbedAssets::Toonish font;
        // A fixed seed makes the random draws the same on each run, as long as they are made in
        // the same order.
        plat::Random::main().seed(11);
        qm::test::pipeArt();
        // These settings are written after the resets above, which could otherwise undo them.
        qm::GameConfig::RESOLUTION.y = harness.stage().stageHeight();
        qm::GameConfig::permanentAssetsLoaded = true;
        qm::APIManager::isInitialized = true;
        analytics = std::make_shared<FullAnalytics>();
        // The manager is a process-wide instance, so this registration outlives the fixture unless
        // the destructor removes it.
        qm::AnalyticsManager::instance().registerModel("play-test", analytics);

        root = harness.stage().addChild(std::make_shared<plat::Sprite>());
        context = std::make_unique<plat::Context>();
        context->setContextView(root);
        // Listening starts before the bootstraps add their own handlers, so the line for a screen
        // change stands ahead of the lines for whatever is raised while that change is handled.
        recordBus();
        auto art = std::make_shared<qm::test::ArtAssetModel>(*context);
        // A plain pointer for the tests' convenience; the object itself is held through the
        // injector, so this one is good only while the context lives.
        assets = art.get();
        // One object is mapped under both the class and its interface, so code asking for either
        // type shares the same art. It is in place before the bootstraps run, ready for whatever
        // they create.
        context->injector().mapValue<qm::AssetModel>(art);
        context->injector().mapValue<qm::IAssetModel>(std::static_pointer_cast<qm::IAssetModel>(art));
        auto& commands = context->commandMap();
        commands.execute<qm::BootstrapScreenManager>();
        commands.execute<qm::BootstrapLevel>();
        commands.execute<qm::BootstrapPowerUp>();
        commands.execute<qm::BootstrapPipe>();
        commands.execute<qm::BootstrapUser>();
        commands.execute<qm::BootstrapConfirmationPopup>();
        commands.execute<qm::BootstrapPlayScreen>();
        // manager() goes through ScreenManagerModel, so this can only follow the screen manager's
        // bootstrap.
        manager().setDisplay(root);
    }
    // The views go first, while the context they work with still exists, then the context, then
    // the shared settings. The log echo comes back last, which keeps anything written during the
    // teardown out of the test output.
    ~PlayFixture() {
        root->removeChildren(true);
        context.reset();
        qm::AnalyticsManager::instance().unregisterAll();
        qm::APIManager::resetForTests();
        qm::GameConfig::resetForLaunch();
        qm::AssetList::resetForLaunch();
        plat::Log::setEcho(true);
    }
    // The bus listeners capture this, so a copy would record nothing of its own while the
    // listeners went on writing to the original.
    PlayFixture(const PlayFixture&) = delete;
    PlayFixture& operator=(const PlayFixture&) = delete;

    template <class T>
    T& model() {
        // Looked up in the injector on each call, so a type can be asked for only once its
        // bootstrap has mapped it.
        return context->injector().get<T>();
    }
    qm::ScreenManager& manager() { return *model<qm::ScreenManagerModel>().manager; }

    // Stores a level of the test worlds (world and level from 0), keeping earlier ones.
    void addLevel(int world, int level, const std::vector<std::string>& rows = kOneTurnLevel, unsigned totalTime = 90) {
        auto& worlds = model<qm::WorldModel>().worldModelData()->allWorlds;
        // Fills the list up to the wanted world: asking for world 2 on an empty list adds worlds
        // 0, 1 and 2.
        while (worlds.size() <= static_cast<std::size_t>(world)) {
            auto w = std::make_shared<qm::WorldDataVO>();
            // The size is read before the new world is pushed, so the id equals its index in the
            // list.
            w->id = static_cast<std::uint32_t>(worlds.size());
            worlds.push_back(w);
        }
        // Levels skipped over stay null until they are stored: adding only level 3 leaves 0, 1 and
        // 2 as null entries. Storing the same position again replaces the earlier record.
        auto& levels = worlds[static_cast<std::size_t>(world)]->levels;
        while (levels.size() <= static_cast<std::size_t>(level)) levels.push_back(nullptr);
        auto record = qm::test::boardFromText(rows, totalTime);
        // The record is given the position it is stored under, so its own numbers agree with the
        // indexes start uses.
        record->worldId = static_cast<std::uint32_t>(world);
        record->levelIndex = static_cast<std::uint32_t>(level);
        levels[static_cast<std::size_t>(level)] = record;
    }

    // The level start popup's PLAY: a change to the play screen; the screen is built inside.
    qm::PlayScreenVC& start(int world, int level, const std::string& transition = qm::ScreenTransition::INSTANT) {
        // Both numbers count from 0, as in addLevel.
        auto param = std::make_shared<qm::PlayScreenParamVO>();
        param->worldId = world;
        param->levelId = level;
        qm::ScreenChangeEvent change(qm::ScreenChangeEvent::CHANGE_SCREEN, qm::ScreenList::PLAY_SCREEN, transition, param);
        // The dispatch runs its handlers before it returns, which is why the screen can be fetched
        // on the next line.
        context->dispatch(change);
        return screen();
    }
    // Use this only while the play screen is the current one, since the cast gives null for any
    // other screen and the result is dereferenced. screenPtr hands that null back for the test to
    // check.
    qm::PlayScreenVC& screen() { return *std::dynamic_pointer_cast<qm::PlayScreenVC>(manager().currentScreen()); }
    std::shared_ptr<qm::PlayScreenVC> screenPtr() {
        return std::dynamic_pointer_cast<qm::PlayScreenVC>(manager().currentScreen());
    }
    qm::PlayScreenMed& med() {
        // The cast is unchecked and needs a mediator for the current screen, so call this only
        // between the play screen's start and its removal.
        return *static_cast<qm::PlayScreenMed*>(context->mediatorMap().retrieveMediator(screen()));
    }

    void dispatch(plat::Event& e) { context->dispatch(e); }
    // The engine's end of the level: a success, or a failure announced twice as it does.
    void complete(std::uint32_t finishType) {
        // Only the finish type is filled in; the event carries no level data.
        auto finish = std::make_shared<qm::LevelFinishDataVO>();
        finish->finishType = finishType;
        qm::GameEngineEvent e(qm::GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
        dispatch(e);
    }
    void fail() {
        // The explosion goes out before the completion, so a failed level leaves two lines on the
        // bus in that order.
        plat::Event exploded(qm::GameEngineEvent::PIPES_EXPLODED);
        dispatch(exploded);
        complete(qm::LevelFinishTypes::FAILED);
    }
    // Moves the virtual clock on in 60 Hz frames, drawing the last.
    void run(double ms) { harness.advance(ms); }

    // Bus lines since the last clear, optionally only those starting with one of the prefixes.
    std::vector<std::string> events(const std::vector<std::string>& prefixes = {}) const {
        // No prefixes means no filter, and the whole log is returned.
        if (prefixes.empty()) return bus;
        std::vector<std::string> out;
        for (const auto& line : bus)
            for (const auto& p : prefixes)
                if (line.rfind(p, 0) == 0) {
                    // Leaving the inner loop at the first match keeps a line from appearing twice
                    // when two prefixes fit it.
                    out.push_back(line);
                    break;
                }
        return out;
    }
    // The match is on the start of the line, not the whole of it: an event type followed by " 1"
    // also counts a line that goes on with 12.
    std::size_t count(const std::string& prefix) const { return events({prefix}).size(); }

    // Declared first so that it is destroyed last: the root view and the context both depend on
    // its stage.
    plat::testing::Harness harness;
    std::shared_ptr<plat::Sprite> root;
    std::unique_ptr<plat::Context> context;
    qm::test::ArtAssetModel* assets = nullptr;
    std::shared_ptr<FullAnalytics> analytics;
    std::vector<std::string> bus;
    // These two keep the parameter of the latest screen change and the latest popup, which the
    // text lines leave out. Each new event overwrites the value, and it is empty until the first
    // one.
    std::any lastScreenParam;
    std::any lastPopupParam;

  private:
    // Ties one event type to a function that turns the event into a line. The function is copied
    // into the listener because it must outlive this call.
    void on(const std::string& type, std::function<std::string(plat::Event&)> what) {
        context->eventDispatcher().addEventListener(type, plat::ListenerKey::named(this, type),
                                                    [this, what](plat::Event& e) { bus.push_back(what(e)); });
    }
    static std::string plain(plat::Event& e) { return e.type(); }
    void recordBus() {
        using namespace qm;
        on(PipeModeEvent::PIPE_MODE_CHANGED, [](plat::Event& e) {
            // The casts in these functions are unchecked and rely on each event type being raised
            // with its own event class.
            return e.type() + " " + std::to_string(static_cast<PipeModeEvent&>(e).mode());
        });
        on(GameEngineEvent::LEVEL_INITIALIZED, [](plat::Event& e) {
            const auto& l = static_cast<GameEngineEvent&>(e).levelData();
            // World 1, level 4 is written as " 1-4" after the type; with no level data the type
            // stands alone.
            return e.type() + (l ? " " + std::to_string(l->worldId) + "-" + std::to_string(l->levelIndex) : "");
        });
        on(GameEngineEvent::LEVEL_COMPLETED, [](plat::Event& e) {
            const auto& f = static_cast<GameEngineEvent&>(e).levelFinishData();
            // A completion without finish data ends in "-" rather than a number.
            return e.type() + " " + (f ? std::to_string(f->finishType) : "-");
        });
        // The loop goes over pointers to the type names, so the strings are not copied into the
        // list.
        for (const std::string* t : {&GameEngineTimerEvent::START_TIMER, &GameEngineEvent::UPDATE_LEVEL_DATA,
                                     &GameEngineEvent::SKIP_LEVEL, &GameEngineEvent::END_NODE_FINDED,
                                     &GameEngineEvent::PIPES_EXPLODED})
            on(*t, plain);
        for (const std::string* t : {&PipeEvent::ADD_REWARD, &PipeEvent::LEVEL_START_ANIM,
                                     &PipeEvent::SELECT_MODE_ACTIVATED, &PipeEvent::SELECT_MODE_DEACTIVATED})
            on(*t, [](plat::Event& e) {
                auto& p = static_cast<PipeEvent&>(e);
                // Row, column and direction follow the type in that order, so a test can pick out
                // one cell by its prefix.
                return e.type() + " " + std::to_string(p.rowIndex()) + " " + std::to_string(p.columnIndex()) + " " +
                       std::to_string(p.realDirection());
            });
        on(SoundEvent::UPDATE_VOLUME, [](plat::Event& e) {
            auto& s = static_cast<SoundEvent&>(e);
            // The number is cut to three characters, not rounded: 0.5 is first written 0.500000
            // and becomes 0.5, while 0.25 becomes 0.2.
            return e.type() + " " + s.soundName() + " " + std::to_string(s.volume()).substr(0, 3);
        });
        on(PauseEvent::TRIGGER, [](plat::Event& e) {
            return e.type() + (static_cast<PauseEvent&>(e).isActivated() ? " true" : " false");
        });
        on(ScreenPopupEvent::SHOW_POPUP, [this](plat::Event& e) {
            auto& p = static_cast<ScreenPopupEvent&>(e);
            // Kept aside for tests that need the popup's contents; the line itself names only the
            // popup.
            lastPopupParam = p.param();
            return e.type() + " " + p.popupId();
        });
        on(ScreenChangeEvent::CHANGE_SCREEN, [this](plat::Event& e) {
            auto& c = static_cast<ScreenChangeEvent&>(e);
            // Taken when the event is raised, so it also holds the parameter that start passes in,
            // until a later change replaces it.
            lastScreenParam = c.parameter;
            return e.type() + " " + c.screenName + " " + c.transition;
        });
        on(PowerUpEvent::POWERUP_USED, [](plat::Event& e) {
            return e.type() + " " + std::to_string(static_cast<PowerUpEvent&>(e).powerUpType());
        });
        on(SoundEvent::STOP, [](plat::Event& e) { return e.type() + " " + static_cast<SoundEvent&>(e).soundName(); });
        on(CoinEvent::REMOVE, [](plat::Event& e) {
            return e.type() + " " + std::to_string(static_cast<CoinEvent&>(e).amount());
        });
    }
};

}  // namespace qmtest
