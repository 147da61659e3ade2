// The world map as the game builds it, from the shipped level file with the drawn art: world 1
// played through with stars, the water run up to the locked gate of world 2, the fish indicator
// on the level last played. Written to build/screens/world-map.png with pixel checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "controls/IconButton.h"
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

// The world map screen registered and the shipped level file in the world model.
bool loadShippedMap(MenusHarness& m) {
    m.context->commandMap().execute<BootstrapLevelSelectScreen>();
    GameConfig::permanentAssetsLoaded = true;
    std::ifstream file(std::string(QM_SOURCE_DIR) + "/content/worldDatas.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto data = ParseWorldDataCMD::parse(text.str(), error);
    EXPECT_NE(data, nullptr) << error;
    if (!data) return false;
    auto held = m.inject<WorldModel>().worldModelData();
    held->allWorlds = data->allWorlds;
    held->levelSelect = data->levelSelect;
    return true;
}

}  // namespace

TEST(WorldMapPicture, TheWaterRunsToTheLockedGateOfTheNextWorld) {
    MenusHarness m;
    ASSERT_TRUE(loadShippedMap(m));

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

namespace {

// The shipped map, with `played` levels of world 1 finished (three stars, the first perfect)
// and the water standing at the next one, as the map opens at start.
struct MapAtStart {
    MenusHarness m;
    std::shared_ptr<LevelSelectScreenVC> map;

    explicit MapAtStart(int played) {
        if (!loadShippedMap(m)) return;
        UserModel& user = m.inject<UserModel>();
        for (int l = 0; l < played; ++l) {
            user.setLevelFinished(0, l, true);
            user.setStarCount(0, l, 3);
            user.setLevelPerfect(0, l, l == 0);
        }
        user.setLastUnlocked(0, played);
        if (played > 0) user.setLastFilled(0, played);
        m.changeScreen(ScreenList::LEVEL_SELECT_SCREEN, ScreenTransition::CROSS_FADE);
        map = m.screen<LevelSelectScreenVC>();
        // The cross-fade, the first run of the water, the node's opening and the badge's blinks.
        m.harness.advance(1000 + 12000);
    }
    std::vector<PipeLevelVC*> nodesOnScreen() {
        std::vector<PipeLevelVC*> out;
        for (auto& v : map->sortedPipeViews)
            if (auto* l = dynamic_cast<PipeLevelVC*>(v.get())) {
                const plat::Rectangle b = l->getBounds(&m.harness.stage());
                if (b.bottom() > 0 && b.y < GameConfig::RESOLUTION.y) out.push_back(l);
            }
        return out;
    }
    // Pixels where both `over` and `under` draw: each is hidden in turn and the frames compared
    // (pixels that change by themselves from one frame to the next are left out).
    int drawnByBoth(plat::DisplayObject& over, plat::DisplayObject& under) {
        auto draw = [&] {
            m.harness.step(1);
            return m.harness.frame();
        };
        const auto before = draw();
        const auto all = draw();
        over.setVisible(false);
        const auto withoutOver = draw();
        under.setVisible(false);
        const auto withoutBoth = draw();
        over.setVisible(true);
        under.setVisible(true);
        int both = 0;
        for (std::size_t i = 0; i < all.rgba.size(); ++i)
            both += before.rgba[i] == all.rgba[i] && all.rgba[i] != withoutOver.rgba[i] &&
                    withoutOver.rgba[i] != withoutBoth.rgba[i];
        return both;
    }
};

}  // namespace

TEST(WorldMapPicture, AtTheFirstStartTheBackButtonCoversNeitherLevelOneNorItsBadge) {
    MapAtStart s(0);
    ASSERT_NE(s.map, nullptr);
    PipeLevelVC* first = nullptr;
    for (PipeLevelVC* n : s.nodesOnScreen())
        if (n->worldId == 0 && n->levelId == 0) first = n;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->fishIndicator(), nullptr);
    ASSERT_TRUE(s.m.harness.capturePNG(MenusHarness::picturePath("world-map-first-start.png")));
    // Level 1 with its badge stands wholly on the screen, and not one of its pixels (ring,
    // number, badge) is under the back button.
    const plat::Rectangle b = first->getBounds(&s.m.harness.stage());
    EXPECT_LE(b.bottom(), GameConfig::RESOLUTION.y);
    EXPECT_EQ(s.drawnByBoth(*s.map->backButton(), *first), 0);
}

TEST(WorldMapPicture, TheBottomRowShowsItsStarsAndRibbonsWhole) {
    MapAtStart s(3);  // levels 1 to 3 played: two of them in the bottom row
    ASSERT_NE(s.map, nullptr);
    ASSERT_TRUE(s.m.harness.capturePNG(MenusHarness::picturePath("world-map-bottom-row.png")));
    const double H = GameConfig::RESOLUTION.y;
    int withStars = 0;
    for (PipeLevelVC* n : s.nodesOnScreen()) {
        SCOPED_TRACE(n->levelId + 1);
        if (!n->starImage() || n->starImage()->alpha() == 0) continue;
        ++withStars;
        // The star row (its whole texture) and the ribbon lie inside the screen ...
        const plat::Rectangle stars = n->starImage()->getBounds(&s.m.harness.stage());
        EXPECT_GE(stars.y, 0);
        EXPECT_LE(stars.bottom(), H);
        if (auto ribbon = n->perfectImage()) {
            const plat::Rectangle r = ribbon->getBounds(&s.m.harness.stage());
            EXPECT_LE(r.bottom(), H);
            // ... the ribbon hides none of the stars ...
            EXPECT_EQ(s.drawnByBoth(*ribbon, *n->starImage()), 0);
        }
        // ... and the back button hides nothing of the node.
        EXPECT_EQ(s.drawnByBoth(*s.map->backButton(), *n), 0);
    }
    EXPECT_EQ(withStars, 3);
}
