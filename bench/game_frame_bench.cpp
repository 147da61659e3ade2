// Frames of the real game, headless at 720 x 1280 on the virtual clock: the play screen in the
// middle of level 1 with the water running along the player's way, and the world map while its
// water runs on from level to level. Each iteration is one 60 Hz frame of the game's own loop
// (clock, tweens, clips, drawing when anything drawn changed); the CPU time is the thread's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "ThreadCpu.h"

#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInButton.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/user/model/UserModel.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/GameLaunch.h"

using namespace qm;

namespace {

// The game started and past its first start's sign-in question, on the main menu.
std::unique_ptr<qmtest::GameLaunch> startedGame() {
    qmtest::GameLaunch::Options options;
    options.checkFrames = false;  // the test-only comparison drawings would double the cost
    auto game = std::make_unique<qmtest::GameLaunch>(options);
    if (!game->harness->ok()) return nullptr;
    game->harness->advance(3000);
    auto& layer = CorvexOverlay::layer();
    for (std::size_t i = layer.numChildren(); i-- > 0;)
        if (auto* d = dynamic_cast<StandInDialogVC*>(layer.getChildAt(i).get()))
            if (auto* cancel = d->button("Cancel")) cancel->trigger();
    game->harness->advance(500);
    return game;
}

void changeScreen(const std::string& name, std::any parameter = {}) {
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, name, ScreenTransition::CROSS_FADE,
                             std::move(parameter));
    GameConfig::dispatch(change);
}

template <class V>
std::shared_ptr<V> current(qmtest::GameLaunch& game) {
    return std::dynamic_pointer_cast<V>(game.context().injector().get<ScreenManagerModel>().manager->currentScreen());
}

void measureFrames(benchmark::State& state, qmtest::GameLaunch& game) {
    std::vector<double> times;
    const auto drawnBefore = game.harness->app().framesDrawn();
    for (auto _ : state) {
        const double t0 = threadCpuMs();
        game.harness->step(1);
        times.push_back(threadCpuMs() - t0);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_cpu_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["p95_cpu_ms"] = times.empty() ? 0 : times[times.size() * 95 / 100];
    state.counters["max_cpu_ms"] = times.empty() ? 0 : times.back();
    state.counters["frames_drawn"] =
        static_cast<double>(game.harness->app().framesDrawn() - drawnBefore);
    state.counters["render_calls"] = game.harness->app().lastFrameStats().drawCalls;
    state.counters["quads"] = game.harness->app().lastFrameStats().quads;
}

// Level 1 with every piece of the solver's way turned but the last: the water runs along the
// way for a while, the clock ticks and the fish and heat meter move.
void BM_GamePlayScreenMidLevel(benchmark::State& state) {
    auto game = startedGame();
    if (!game) {
        state.SkipWithError("no headless renderer");
        return;
    }
    auto param = std::make_shared<PlayScreenParamVO>();
    changeScreen(ScreenList::PLAY_SCREEN, param);
    game->harness->advance(2500);
    auto play = current<PlayScreenVC>(*game);
    std::ifstream in(std::filesystem::path(QM_APP_DIR) / "worldDatas.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto worlds = ParseWorldDataCMD::parse(text.str(), error);
    if (!play || !worlds) {
        state.SkipWithError("the play screen did not open");
        return;
    }
    const auto answer = BoardSolver::solve(*worlds->allWorlds.at(0)->levels.at(0));
    for (std::size_t i = 0; i + 1 < answer.turns.size(); ++i) {
        const auto& turn = answer.turns[i];
        const plat::Point at = play->tileContainer()->localToGlobal(
            {turn.column * 120 + 60.0, turn.row * 120 + 60.0});
        for (unsigned t = 0; t < turn.taps; ++t) {
            game->harness->tap(at.x, at.y);
            game->harness->advance(250);
        }
    }
    game->harness->advance(3000);  // the water in the first pieces
    measureFrames(state, *game);
}

// The map after level 10 was opened while the water last stood at level 1: the water runs on
// from node to node.
void BM_GameWorldMapWaterRuns(benchmark::State& state) {
    auto game = startedGame();
    if (!game) {
        state.SkipWithError("no headless renderer");
        return;
    }
    UserModel& user = game->context().injector().get<UserModel>();
    user.setLastUnlocked(0, 9);
    user.setLastFilled(0, 0);
    changeScreen(ScreenList::LEVEL_SELECT_SCREEN);
    game->harness->advance(2000);
    if (!current<LevelSelectScreenVC>(*game)) {
        state.SkipWithError("the world map did not open");
        return;
    }
    measureFrames(state, *game);
}

}  // namespace

// 240 frames: four seconds of play, well inside the water's run.
BENCHMARK(BM_GamePlayScreenMidLevel)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_GameWorldMapWaterRuns)->Unit(benchmark::kMillisecond)->Iterations(240);

namespace {

// Every frame of a screen change, from the request until the new screen has come in and the
// pages the old one alone used are freed: the wall time of each (a frame that waits for a page
// being decoded shows here, not in the thread's CPU time). The request frame builds the screen.
void measureChange(benchmark::State& state, const std::string& to, std::any parameter, const std::string& from) {
    std::vector<double> worst, builds;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = startedGame();
        if (!game) {
            state.SkipWithError("no headless renderer");
            return;
        }
        UserModel& user = game->context().injector().get<UserModel>();
        user.setLastUnlocked(0, 9);
        user.setLastFilled(0, 9);
        if (!from.empty()) {
            changeScreen(from, parameter);
            game->harness->advance(2500);
        }
        state.ResumeTiming();
        auto wall = [] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
        double t0 = wall();
        changeScreen(to, parameter);
        game->harness->step(1);
        builds.push_back(wall() - t0);
        double most = 0;
        for (int i = 0; i < 90; ++i) {
            t0 = wall();
            game->harness->step(1);
            most = std::max(most, wall() - t0);
        }
        worst.push_back(most);
    }
    std::sort(worst.begin(), worst.end());
    std::sort(builds.begin(), builds.end());
    state.counters["max_frame_ms"] = worst.empty() ? 0 : worst.back();
    state.counters["build_frame_ms"] = builds.empty() ? 0 : builds[builds.size() / 2];
}

// The main menu to the world map: the board's pages decoded for it.
void BM_GameScreenChangeMenuToMap(benchmark::State& state) {
    measureChange(state, ScreenList::LEVEL_SELECT_SCREEN, {}, "");
}

// The world map to the play screen, and the play screen back to the main menu (the board's pages
// freed after it).
void BM_GameScreenChangeMapToPlay(benchmark::State& state) {
    measureChange(state, ScreenList::PLAY_SCREEN, std::make_shared<PlayScreenParamVO>(), ScreenList::LEVEL_SELECT_SCREEN);
}
void BM_GameScreenChangePlayToMenu(benchmark::State& state) {
    measureChange(state, ScreenList::MAIN_MENU, {}, ScreenList::PLAY_SCREEN);
}

}  // namespace

BENCHMARK(BM_GameScreenChangeMenuToMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GameScreenChangeMapToPlay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GameScreenChangePlayToMenu)->Unit(benchmark::kMillisecond)->Iterations(3);
