#pragma once

// The real game, headless on fakes of the outside services, for what reaches its save file: a
// storage folder of its own (or an earlier one), row 1 read straight from the file, and a level
// played from the play screen by the level tool's answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "modules/db/SaveTestSupport.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/level/model/WorldModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/CorvexFakes.h"
#include "support/Finger.h"
#include "support/GameLaunch.h"

namespace qmtest {

class PlayedGame {
  public:
    explicit PlayedGame(const std::filesystem::path& storage = {}) {
        GameLaunch::Options options;
        options.storage = storage;
        options.beforeLibrary = [this] { fakes.install(); };
        // Every board snapshot is written to the log.
        plat::Log::setEcho(false);
        launch = std::make_unique<GameLaunch>(options);
        finger = std::make_unique<Finger>(*launch->harness);
        // The save is read during start-up; the menus wait for the permanent assets.
        finger->waitFor([] { return qm::GameConfig::permanentAssetsLoaded; }, 5000);
        finger->wait(500);
    }

    ~PlayedGame() {
        finger.reset();
        launch.reset();
        plat::Log::setEcho(true);
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    plat::testing::Harness& harness() { return *launch->harness; }
    template <class T>
    T& model() {
        return launch->context().injector().get<T>();
    }
    qm::UserModel& user() { return model<qm::UserModel>(); }
    qm::ScreenManager& screens() { return *model<qm::ScreenManagerModel>().manager; }
    template <class V>
    std::shared_ptr<V> screen() {
        return std::dynamic_pointer_cast<V>(screens().currentScreen());
    }
    template <class V>
    std::shared_ptr<V> popup() {
        return std::dynamic_pointer_cast<V>(screens().topPopup());
    }
    void dispatch(plat::Event& e) { launch->context().dispatch(e); }
    void showPopup(const std::string& id, std::any record = {}) {
        qm::ScreenPopupEvent show(qm::ScreenPopupEvent::SHOW_POPUP, id, std::move(record));
        dispatch(show);
    }

    std::filesystem::path file() const { return launch->storagePath / "quillmere.db"; }
    // Row 1 as a stop at this moment would leave it.
    std::vector<std::uint8_t> storedBytes() const {
        for (const auto& row : qm::test::readRows(file()))
            if (row.id == 1 && row.gamestate) return *row.gamestate;
        return {};
    }
    std::shared_ptr<qm::GameStateDataVO> stored() const { return qm::test::storedState(file()).state; }

    // The level's play screen, its pieces dropped in and the clock running.
    std::shared_ptr<qm::PlayScreenVC> openLevel(int world, int level) {
        auto param = std::make_shared<qm::PlayScreenParamVO>();
        param->worldId = world;
        param->levelId = level;
        qm::ScreenChangeEvent change(qm::ScreenChangeEvent::CHANGE_SCREEN, qm::ScreenList::PLAY_SCREEN,
                                     qm::ScreenTransition::INSTANT, param);
        dispatch(change);
        finger->wait(2000);
        return screen<qm::PlayScreenVC>();
    }
    // Taps the level tool's answer onto the board; the water then runs to the finish.
    bool solve(qm::PlayScreenVC& play, int world, int level) {
        auto record = model<qm::WorldModel>().getLevel(world, level);
        if (!record) return false;
        const qm::BoardSolver::Solution answer = qm::BoardSolver::solve(*record);
        if (!answer.found) return false;
        for (const auto& turn : answer.turns) {
            qm::PipeBaseVC* piece = play.pipeAt(turn.row, turn.column);
            if (!piece) return false;
            for (unsigned t = 0; t < turn.taps; ++t) {
                piece->rotatePipeOnClick();
                finger->wait(250);
            }
        }
        return true;
    }

    CorvexFakes fakes;
    std::unique_ptr<GameLaunch> launch;
    std::unique_ptr<Finger> finger;
};

}  // namespace qmtest
