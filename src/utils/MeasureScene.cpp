#include "utils/MeasureScene.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/level/model/WorldModel.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "modules/user/model/UserModel.h"
#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Trackable.h"
#include "platform/framework/Context.h"
#include "screens/endscreen/model/EndGameParamVO.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

namespace {

constexpr double kPollMs = 100;
constexpr double kTapMs = 250;  // a quarter turn's animation

struct Scene {
    plat::Context* context = nullptr;
    std::string name;
    int level = 0;                            // the play screen's level (world 1)
    std::vector<BoardSolver::Turn> turns;     // its way, but the last piece
    std::size_t turn = 0;
    unsigned tap = 0;
    bool shown = false;
    bool wheelSeen = false;
    plat::LifeGuard life;  // the context's
};

Scene& scene() {
    static Scene s;
    return s;
}

ScreenManager& manager() {
    return *scene().context->injector().get<ScreenManagerModel>().manager;
}

template <class V>
std::shared_ptr<V> shownScreen() {
    ScreenManager& m = manager();
    auto s = std::dynamic_pointer_cast<V>(m.displayedScreen());
    return s && m.transitionCount() == 0 ? s : nullptr;
}

void poll(std::function<bool()> step) {
    plat::Clock::main().callLater(kPollMs, [step] {
        if (scene().life.alive() && !step()) poll(step);
    });
}

void markShown(const std::string& detail = {}) {
    if (scene().shown) return;
    scene().shown = true;
    plat::Log::line("QM_OPEN_SCREEN: " + scene().name + " shown" + (detail.empty() ? "" : " (" + detail + ")"));
}

void changeScreen(const std::string& screen, std::any parameter = {}) {
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, screen, ScreenTransition::CROSS_FADE,
                             std::move(parameter));
    GameConfig::dispatch(change);
}

// The first world's level with the longest way, so the water runs long before it could burst.
void chooseLevel() {
    WorldModel& worlds = scene().context->injector().get<WorldModel>();
    std::size_t longest = 0;
    for (int l = 0; l < 20; ++l) {
        auto level = worlds.getLevel(0, l);
        if (!level) break;
        const BoardSolver::Solution answer = BoardSolver::solve(*level);
        if (answer.found && answer.turns.size() > longest) {
            longest = answer.turns.size();
            scene().level = l;
            scene().turns = answer.turns;
        }
    }
    // The last piece stays as it is: the water does not reach the finish.
    if (!scene().turns.empty()) scene().turns.pop_back();
}

// Taps the pieces of the way one quarter turn at a time, then reports the screen shown.
bool tapWay() {
    auto play = shownScreen<PlayScreenVC>();
    if (!play) return false;
    Scene& s = scene();
    while (s.turn < s.turns.size() && s.tap >= s.turns[s.turn].taps) ++s.turn, s.tap = 0;
    if (s.turn >= s.turns.size()) {
        unsigned taps = 0;
        for (const auto& t : s.turns) taps += t.taps;
        markShown("level 1-" + std::to_string(s.level + 1) + ", " + std::to_string(taps) + " taps");
        return true;
    }
    const BoardSolver::Turn& t = s.turns[s.turn];
    const plat::Point at = play->tileContainer()->localToGlobal({t.column * 120 + 60.0, t.row * 120 + 60.0});
    if (auto* app = plat::Application::current()) {
        app->touches().begin(at.x, at.y);
        app->touches().end(at.x, at.y);
    }
    ++s.tap;
    plat::Clock::main().callLater(kTapMs, [] {
        if (scene().life.alive() && !tapWay()) poll(tapWay);
    });
    return true;
}

void openWheel() {
    PauseEvent pause(PauseEvent::TRIGGER, true);
    GameConfig::dispatch(pause);
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::WHEEL_OF_FORTUNE);
    GameConfig::dispatch(show);
    if (auto wheel = std::dynamic_pointer_cast<PopupWheelOfFortuneVC>(manager().topPopup()))
        if (wheel->spinButton()) wheel->spinButton()->trigger();
}

// Keeps a wheel spinning: one that has turned and stopped is closed and a fresh one spun (a
// spin starts half a second after the button).
bool spinWheel() {
    if (!scene().wheelSeen) {
        if (!shownScreen<PlayScreenVC>()) return false;
        scene().wheelSeen = true;
        openWheel();
        markShown();
        return false;
    }
    auto wheel = std::dynamic_pointer_cast<PopupWheelOfFortuneVC>(manager().topPopup());
    if (!wheel) {
        openWheel();
    } else if (wheel->spinFrames() > 0 && !wheel->isSpinning()) {
        ScreenPopupEvent close(ScreenPopupEvent::CLOSE_POPUP);
        GameConfig::dispatch(close);
        openWheel();
    }
    return false;
}

// The tour: every level's play screen with the prize wheel over it, its end screen after a win
// and the map, one after another, for the memory a whole playthrough needs.
void tourStep(int level, int stage) {
    const int world = level / 20, inWorld = level % 20;
    auto next = [level, stage](double ms) {
        plat::Clock::main().callLater(ms, [level, stage] {
            if (scene().life.alive()) tourStep(stage == 3 ? level + 1 : level, (stage + 1) % 4);
        });
    };
    if (level >= 60) {
        plat::Log::line("QM_OPEN_SCREEN: Tour done");
        return;
    }
    switch (stage) {
        case 0: {
            auto param = std::make_shared<PlayScreenParamVO>();
            param->worldId = world;
            param->levelId = inWorld;
            changeScreen(ScreenList::PLAY_SCREEN, param);
            next(2200);
            break;
        }
        case 1:
            openWheel();
            next(800);
            break;
        case 2: {
            ScreenPopupEvent close(ScreenPopupEvent::CLOSE_POPUP);
            GameConfig::dispatch(close);
            auto param = std::make_shared<EndGameParamVO>();
            param->worldId = world;
            param->levelId = inWorld;
            param->remainingTime = 40;
            param->starCount = 3;
            param->starAdditionalPoint = 1000;
            param->timeAdditionalPoint = 10;
            changeScreen(ScreenList::END_SCREEN, param);
            next(2500);
            break;
        }
        default:
            scene().context->injector().get<UserModel>().setLastUnlocked(world, inWorld);
            changeScreen(ScreenList::LEVEL_SELECT_SCREEN);
            next(2200);
            break;
    }
}

void onAssetsLoaded() {
    Scene& s = scene();
    if (s.name == "Tour") {
        markShown();
        tourStep(0, 0);
        return;
    }
    if (s.name == "MainMenu") {
        markShown();
    } else if (s.name == "LevelSelect") {
        changeScreen(ScreenList::LEVEL_SELECT_SCREEN);
        poll([] {
            if (!shownScreen<LevelSelectScreenVC>()) return false;
            markShown();
            return true;
        });
    } else if (s.name == "PlayScreen" || s.name == "WheelOfFortune") {
        chooseLevel();
        auto param = std::make_shared<PlayScreenParamVO>();
        param->levelId = s.level;
        changeScreen(ScreenList::PLAY_SCREEN, param);
        if (s.name == "PlayScreen")
            poll(tapWay);
        else
            poll(spinWheel);
    } else if (s.name == "EndScreen") {
        // Level 3 won with three stars and time to spare, the way a good run ends.
        auto param = std::make_shared<EndGameParamVO>();
        param->levelId = 2;
        param->remainingTime = 48;
        param->starCount = 3;
        param->starAdditionalPoint = 1000;
        param->timeAdditionalPoint = 10;
        param->coinWon = 2;
        param->moveScore = 850;
        changeScreen(ScreenList::END_SCREEN, param);
        poll([] {
            if (!shownScreen<EndScreenVC>()) return false;
            markShown();
            return true;
        });
    }
}

}  // namespace

bool MeasureScene::isKnown(const std::string& name) {
    for (const char* n : {"MainMenu", "LevelSelect", "PlayScreen", "WheelOfFortune", "EndScreen", "Tour"})
        if (name == n) return true;
    return false;
}

void MeasureScene::startIfAsked(plat::Context& context) {
    const char* asked = std::getenv("QM_OPEN_SCREEN");
    if (!asked || !*asked) return;
    if (!isKnown(asked)) {
        plat::Log::line(std::string("QM_OPEN_SCREEN: no scene \"") + asked +
                        "\" (MainMenu, LevelSelect, PlayScreen, WheelOfFortune, EndScreen, Tour)");
        return;
    }
    Scene& s = scene();
    s = Scene{};
    s.context = &context;
    s.name = asked;

    // The save of a player two levels in who said no to signing in this session.
    UserModel& user = context.injector().get<UserModel>();
    user.setUserCancelSignIn(true);
    user.setCancelSignInSession(user.sessionCounter());
    user.setIntroWatched(true);
    if (s.name == "LevelSelect") {
        // The water last stood at level 1; the world's last level has just opened.
        user.setLastUnlocked(0, 19);
        user.setLastFilled(0, 0);
    } else {
        user.setLastUnlocked(0, 2);
        user.setLastFilled(0, 2);
    }
    s.life = plat::LifeGuard(dynamic_cast<plat::Trackable*>(&context));
    context.eventDispatcher().addEventListener(
        AssetEvent::PERMANENT_ASSETS_LOADED, plat::ListenerKey::named(&s, "assetsLoaded"), [](plat::Event&) {
            // After the handlers, once popups are allowed.
            plat::Clock::main().callLater(0, [] {
                if (scene().life.alive()) onAssetsLoaded();
            });
        });
}

}  // namespace qm
