// The measuring runs' scenes: the real game, told by QM_OPEN_SCREEN, goes on from the main menu
// to the screen named and keeps it animating.
#include <gtest/gtest.h>

#include <set>

#include "corvex/core/view/CorvexOverlay.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/core/Log.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "screens/mainmenu/view/MainMenuVC.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"
#include "support/GameLaunch.h"
#include "utils/MeasureScene.h"

using namespace qm;

namespace {

qmtest::GameLaunch::Options options(bool checkFrames) {
    qmtest::GameLaunch::Options o;
    o.checkFrames = checkFrames;
    return o;
}

struct Launched {
    // Without the comparison drawings the long scenes run in a few seconds.
    explicit Launched(const std::string& name, bool checkFrames = true)
        : asked("QM_OPEN_SCREEN", name), game(options(checkFrames)) {}
    ScreenManager& screens() { return *game.context().injector().get<ScreenManagerModel>().manager; }
    // Advances until the scene says it is in (15 s of game time at most).
    bool shown(const std::string& name) {
        for (int i = 0; i < 150 && !log.contains("QM_OPEN_SCREEN: " + name + " shown"); ++i)
            game.harness->advance(100);
        return log.contains("QM_OPEN_SCREEN: " + name + " shown");
    }
    EnvVar asked;
    plat::Log::Capture log;
    qmtest::GameLaunch game;
};

template <class V>
bool displayed(Launched& l) {
    return std::dynamic_pointer_cast<V>(l.screens().displayedScreen()) != nullptr;
}

TEST(MeasureScene, EachScreenIsReachedWithoutTheSignInQuestion) {
    struct Case {
        std::string name;
        bool (*check)(Launched&);
    };
    const Case cases[] = {
        {"MainMenu", displayed<MainMenuVC>},
        {"LevelSelect", displayed<LevelSelectScreenVC>},
        {"PlayScreen", displayed<PlayScreenVC>},
        {"EndScreen", displayed<EndScreenVC>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launched l(c.name);
        ASSERT_TRUE(l.game.harness->ok());
        ASSERT_TRUE(l.shown(c.name));
        l.game.harness->advance(1500);
        EXPECT_TRUE(c.check(l));
        EXPECT_EQ(l.screens().popupCount(), 0u);
        EXPECT_EQ(CorvexOverlay::layer().numChildren(), 0u) << "a stand-in dialog (the sign-in question) is up";
    }
}

TEST(MeasureScene, ThePlayScreensWaterRunsAlongTheTappedWay) {
    Launched l("PlayScreen", false);
    ASSERT_TRUE(l.shown("PlayScreen"));
    // Taps were made, and twelve seconds on (a measured span) the level still runs.
    EXPECT_TRUE(l.log.contains(" taps)"));
    l.game.harness->advance(12000);
    EXPECT_TRUE(displayed<PlayScreenVC>(l));
    EXPECT_EQ(l.screens().transitionCount(), 0);
}

TEST(MeasureScene, TheWheelIsSpunAgainWheneverItStops) {
    Launched l("WheelOfFortune", false);
    ASSERT_TRUE(l.shown("WheelOfFortune"));
    int spinning = 0, frames = 0;
    std::set<const void*> wheels;
    for (; frames < 60 * 10; ++frames) {
        l.game.harness->step(1);
        auto wheel = std::dynamic_pointer_cast<PopupWheelOfFortuneVC>(l.screens().topPopup());
        if (wheel) wheels.insert(wheel.get());
        if (wheel && wheel->isSpinning()) ++spinning;
    }
    // Past one spin's length (about five seconds) another one turns: it turns most of the time.
    EXPECT_GE(wheels.size(), 2u);
    EXPECT_GT(spinning, frames * 8 / 10);
    EXPECT_TRUE(displayed<PlayScreenVC>(l));
}

TEST(MeasureScene, AnUnknownNameIsLoggedAndTheMenuStays) {
    EXPECT_FALSE(MeasureScene::isKnown("Credits"));
    Launched l("Credits");
    l.game.harness->advance(3000);
    EXPECT_TRUE(l.log.contains("QM_OPEN_SCREEN: no scene \"Credits\""));
    EXPECT_TRUE(displayed<MainMenuVC>(l));
}

}  // namespace
