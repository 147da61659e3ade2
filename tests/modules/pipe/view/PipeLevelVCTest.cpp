#include <gtest/gtest.h>

#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/core/APIManager.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/resources/model/AssetList.h"
#include "modules/sound/model/SoundList.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {
constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;
// 30 frames at the world map's 16 frames per second.
constexpr double MAP_FILL_MS = 30 * 1000.0 / 16;

struct AnalyticsRecorder : IAnalyticsModel {
    std::vector<AnalyticLogDataVO> events;
    void logEvent(const AnalyticLogDataVO& data) override { events.push_back(data); }
    void logScreen(const std::string&) override {}
    void logError(const std::string&) override {}
    void start() override {}
};

struct PipeLevelVCTest : ::testing::Test {
    PipeFixture f;
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    std::vector<std::pair<int, int>> clicks;

    void SetUp() override {
        GameConfig::pipeAnimFPS = 16;
        APIManager::isInitialized = true;
        AnalyticsManager::instance().registerModel("test", analytics);
    }
    void TearDown() override {
        AnalyticsManager::instance().unregisterAll();
        APIManager::isInitialized = false;
    }
    // A node as the world map makes it: data first, then onto the display.
    std::shared_ptr<PipeLevelVC> node(int world, int level, int column = 2, unsigned rotation = 0) {
        auto v = std::make_shared<PipeLevelVC>();
        v->isLevelSelectScreen = true;
        v->isDragActive = true;
        v->worldId = world;
        v->levelId = level;
        v->addLevelInfo(world, level);
        v->columnIndex = column;
        v->rowIndex = 3;
        v->setPosition(column * 120 + 60, 420);
        v->setCurrentRotation(rotation);
        f.board->addChild(v);
        v->addEventListener(PipeLevelVC::LEVEL_CLICKED, plat::ListenerKey::named(this, "click"),
                            [this](plat::Event& e) {
                                auto& c = static_cast<LevelClickedEvent&>(e);
                                clicks.emplace_back(c.worldId(), c.levelId());
                            });
        return v;
    }
};
}  // namespace

TEST_F(PipeLevelVCTest, BuildsItsNumberHiddenWithTheLockAndTheStarRowBelow) {
    auto v = node(1, 4);
    EXPECT_EQ(v->type(), TileTypes::PIPE_LEVEL);
    EXPECT_EQ(v->levelCountTf->text(), "5");
    EXPECT_FALSE(v->levelCountTf->visible());
    EXPECT_TRUE(v->lock()->visible());
    EXPECT_DOUBLE_EQ(v->lock()->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(v->starImage()->alpha(), 0);
    EXPECT_NEAR(v->starImage()->y(), 60 - 0.4 * v->starImage()->height(), 1e-9);
    // Child order: inner piece, number, star row, lock, chain.
    EXPECT_LT(v->getChildIndex(v->levelCountTf.get()), v->getChildIndex(v->starImage().get()));
    EXPECT_LT(v->getChildIndex(v->starImage().get()), v->getChildIndex(v->lock().get()));
    EXPECT_LT(v->getChildIndex(v->lock().get()), v->getChildIndex(v->lockImage().get()));
}

TEST_F(PipeLevelVCTest, InstantReachShowsTheNumberAndAnswersTapsAtOnceWithoutAnalyticsOrSound) {
    auto v = node(0, 2);
    ViewEvents ev(*v);
    v->playForward(L, true);
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"filled 0", "started"}));
    EXPECT_TRUE(v->levelCountTf->visible());
    EXPECT_DOUBLE_EQ(v->levelCountTf->alpha(), 1);
    EXPECT_FALSE(v->lock()->visible());
    EXPECT_TRUE(v->answersTaps());
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(f.assets->sounds.empty());
    f.tap(*v);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(PipeLevelVCTest, FillsThroughItsTopOrBottomAreDroppedWithoutAReport) {
    auto v = node(0, 0);
    ViewEvents ev(*v);
    v->playForward(U, true);
    v->playForward(D);
    f.run(3000);
    EXPECT_TRUE(ev.lines().empty());
    EXPECT_FALSE(v->answersTaps());
}

TEST_F(PipeLevelVCTest, AnimatedReachPlaysTheUnlockEffectAndAnswersTapsOnlyAfterIt) {
    auto v = node(1, 6);
    ViewEvents ev(*v);
    auto lock = v->lock();
    v->playForward(R);
    f.run(MAP_FILL_MS + 10);
    // The water has arrived: reported at once, before the effect ends.
    EXPECT_EQ(ev.lines(), (std::vector<std::string>{"started", "filled 1"}));
    ASSERT_EQ(analytics->events.size(), 1u);
    const auto& a = analytics->events[0];
    EXPECT_EQ(a.category, "Unlock_Level");
    EXPECT_EQ(a.action, "Level_ID : 7 World_ID : 2");
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(a.param.at("action"), a.action);
    EXPECT_FALSE(a.label);
    EXPECT_EQ(f.assets->played(SoundList::LEVEL_UNLOCK_1), 1u);
    ASSERT_TRUE(v->godRays());
    EXPECT_EQ(v->godRays()->color(), 0xfeeb84u);
    EXPECT_EQ(v->getChildIndex(lock.get()), v->numChildren() - 1);  // the lock above the rays
    EXPECT_EQ(v->parent()->getChildIndex(v.get()), v->parent()->numChildren() - 1);

    f.run(300);
    EXPECT_NEAR(v->godRays()->scaleX(), 2, 1e-9);
    f.tap(*v);
    f.run(650);  // 0.9 s after the clip: the lock flies from the top of the stage
    EXPECT_EQ(lock->parent(), f.stage.get());
    EXPECT_EQ(v->godRays(), nullptr);
    EXPECT_EQ(ev.lines().back(), "star");
    EXPECT_TRUE(v->levelCountTf->visible());
    f.tap(*v);
    f.run(900);  // 1.9 s: taps count from now on
    EXPECT_TRUE(clicks.empty());
    f.run(50);
    f.tap(*v);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 6}}));
    f.run(2500);
    EXPECT_EQ(lock->parent(), nullptr);
    EXPECT_DOUBLE_EQ(v->levelCountTf->alpha(), 1);
    EXPECT_NEAR(v->levelCountTf->scaleX(), 1, 1e-9);
    EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(PipeLevelVCTest, TeardownDuringTheUnlockEffectTakesTheFlyingLockOffTheStage) {
    auto v = node(0, 0);
    auto lock = v->lock();
    v->playForward(L);
    f.run(MAP_FILL_MS + 1000);
    ASSERT_EQ(lock->parent(), f.stage.get());
    v->removeFromParent(true);
    EXPECT_EQ(lock->parent(), nullptr);
    EXPECT_EQ(f.stage->numChildren(), 1);
    f.run(3000);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PipeLevelVCTest, StarsMoveTheNumberUpAndZeroStarsPutItBack) {
    auto v = node(0, 0);
    v->addStar(2);
    EXPECT_DOUBLE_EQ(v->starImage()->alpha(), 1);
    EXPECT_EQ(v->starImage()->texture()->name(), AssetList::LEVEL_SELECT_STAR_2);
    EXPECT_DOUBLE_EQ(v->levelCountTf->y(), -10);
    v->addStar(7);
    EXPECT_EQ(v->starImage()->texture()->name(), AssetList::LEVEL_SELECT_STAR_2);
    v->addStar(0);
    EXPECT_DOUBLE_EQ(v->starImage()->alpha(), 0);
    EXPECT_DOUBLE_EQ(v->levelCountTf->y(), 0);
    v->addPerfect();
    ASSERT_TRUE(v->perfectImage());
    EXPECT_DOUBLE_EQ(v->perfectImage()->y(), 60);
}

TEST_F(PipeLevelVCTest, FishIndicatorStandsRightOfColumnZeroLeftElsewhereAndBlinksItsCaption) {
    auto edge = node(0, 0, 0);
    auto inner = node(0, 1, 3);
    edge->removeFishIndicator();  // none yet: nothing happens
    edge->addFishIndicator();
    inner->addFishIndicator();
    EXPECT_DOUBLE_EQ(edge->fishIndicator()->x(), 40);
    EXPECT_DOUBLE_EQ(inner->fishIndicator()->x(), -40);
    EXPECT_DOUBLE_EQ(inner->fishIndicator()->y(), -40);
    int shown = 0;
    bool was = false;
    for (int i = 0; i < 60 * 4; ++i) {
        f.run(1000.0 / 60);
        bool on = inner->fishIndicatorText()->alpha() > 0.5;
        if (on && !was) ++shown;
        was = on;
    }
    EXPECT_EQ(shown, 4);
    EXPECT_DOUBLE_EQ(inner->fishIndicatorText()->alpha(), 0);
    EXPECT_DOUBLE_EQ(inner->fishIndicator()->alpha(), 1);

    // A second pair leaves the first; removal fades only the latest.
    auto first = inner->fishIndicator();
    inner->addFishIndicator();
    auto second = inner->fishIndicator();
    inner->removeFishIndicator();
    f.run(400);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(first->parent(), inner.get());
}
