// The world map as the game builds it, from the shipped level file with the drawn art: world 1
// played through with stars, the water run up to the locked gate of world 2, the fish indicator
// on the level last played. Written to build/screens/world-map.png with pixel checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/user/model/UserModel.h"
#include "screens/levelselect/controller/BootstrapLevelSelectScreen.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/MenusHarness.h"

using namespace qm;
using namespace qmtest;

namespace {

int channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xff);
}
bool isWater(std::uint32_t p) {
    return channel(p, 8) > 170 && channel(p, 24) < 110 && channel(p, 8) >= channel(p, 16);
}
bool isMagenta(std::uint32_t p) {
    return channel(p, 24) > 200 && channel(p, 16) < 60 && channel(p, 8) > 200;
}
bool isGold(std::uint32_t p) {
    return channel(p, 24) > 200 && channel(p, 16) > 140 && channel(p, 8) < 110;
}

}  // namespace

TEST(WorldMapPicture, TheWaterRunsToTheLockedGateOfTheNextWorld) {
    MenusHarness m;
    m.context->commandMap().execute<BootstrapLevelSelectScreen>();
    GameConfig::permanentAssetsLoaded = true;
    std::ifstream file(std::string(QM_SOURCE_DIR) + "/content/worldDatas.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto data = ParseWorldDataCMD::parse(text.str(), error);
    ASSERT_NE(data, nullptr) << error;
    auto held = m.inject<WorldModel>().worldModelData();
    held->allWorlds = data->allWorlds;
    held->levelSelect = data->levelSelect;

    // World 1 played through, one to three stars a level (25 of the 30 the gate asks for).
    UserModel& user = m.inject<UserModel>();
    for (int l = 0; l < 20; ++l) {
        user.setLevelFinished(0, l, true);
        user.setStarCount(0, l, l < 5 ? 2 : 1);
        if (l % 4 == 0) user.setLevelPerfect(0, l, true);
    }
    user.setLastUnlocked(0, 19);
    user.setLastFilled(0, 18);
    auto last = std::make_shared<LevelDataVO>();
    last->worldId = 0;
    last->levelIndex = 19;
    GameEngineEvent played(GameEngineEvent::LEVEL_INITIALIZED, last);
    m.dispatch(played);

    m.changeScreen(ScreenList::LEVEL_SELECT_SCREEN, ScreenTransition::CROSS_FADE);
    auto map = m.screen<LevelSelectScreenVC>();
    ASSERT_NE(map, nullptr);
    m.harness.advance(1000 + 9000);  // the cross-fade, the run from level 19 to the gate, its rise

    // Find the level last played and the gate in the path.
    PipeLevelVC* node = nullptr;
    PipeWorldUnlockVC* gate = nullptr;
    for (auto& v : map->sortedPipeViews) {
        if (auto* l = dynamic_cast<PipeLevelVC*>(v.get()); l && l->worldId == 0 && l->levelId == 19) node = l;
        if (auto* g = dynamic_cast<PipeWorldUnlockVC*>(v.get()); g && g->worldId == 1) gate = g;
    }
    ASSERT_NE(node, nullptr);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(node->fishIndicator(), nullptr);
    ASSERT_NE(gate->unlockContainer(), nullptr);
    EXPECT_NEAR(gate->waterHeight(), 100, 1e-9);  // 25 of 30 stars

    ASSERT_TRUE(m.harness.capturePNG(MenusHarness::picturePath("world-map.png")));
    const plat::testing::Harness::Frame picture = m.harness.frame();
    const double scale = picture.width / 720.0;
    auto count = [&](const plat::DisplayObject& o, bool (*test)(std::uint32_t)) {
        plat::Rectangle b = o.getBounds(&m.harness.stage());
        int hits = 0;
        for (double y = b.y; y < b.y + b.height; y += 2)
            for (double x = b.x; x < b.x + b.width; x += 2)
                hits += test(picture.at(static_cast<int>(x * scale), static_cast<int>(y * scale)));
        return hits;
    };
    // The scroll put the level last played on screen, with its indicator and stars; the gate's
    // bottle holds water and its pointer stands beside it.
    plat::Rectangle onStage = node->getBounds(&m.harness.stage());
    EXPECT_GT(onStage.y, 0);
    EXPECT_LT(onStage.y + onStage.height, GameConfig::RESOLUTION.y);
    EXPECT_GT(count(*node, isWater), 40);
    EXPECT_GT(count(*node->starImage(), isGold), 5);
    EXPECT_GT(count(*node->fishIndicator(), [](std::uint32_t p) { return !isWater(p) && channel(p, 24) > 200; }), 20);
    EXPECT_GT(count(*gate->water(), isWater), 40);
    EXPECT_GT(count(*gate->unlockImage(), isGold), 20);
    // The path beyond the gate is dry, and nothing is a placeholder.
    int magenta = 0;
    for (int y = 0; y < picture.height; y += 3)
        for (int x = 0; x < picture.width; x += 3) magenta += isMagenta(picture.at(x, y));
    EXPECT_EQ(magenta, 0);
}
