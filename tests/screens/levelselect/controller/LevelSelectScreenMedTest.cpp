// The world map's water chain on pieces that note their fills: which positions fill, at once or
// animated, where the chain stops, the last filled pointer, the fish indicator and the scroll.
#include <gtest/gtest.h>

#include <set>

#include "controls/IconButton.h"

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"
#include "screens/levelselect/controller/LevelSelectScreenMed.h"
#include "screens/popups/levelstart/model/PopupLevelStartDataVO.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/MapChainSupport.h"
#include "support/MapPathSupport.h"
#include "support/MenusHarness.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

constexpr unsigned LEVEL = TileTypes::PIPE_LEVEL, GATE = TileTypes::PIPE_WORLD_UNLOCK,
                   STRAIGHT = TileTypes::PIPE_STRAIGHT, DOUBLE = TileTypes::PIPE_DOUBLE_STRAIGHT;

// Positions 0 to 11: the start, levels 0, 1 and 2 of world 0 (at 2, 5 and 6), a double piece
// crossed at 4 and 8, the gate of world 1 (6 stars) at 9 and levels 0 and 1 of world 1 (10, 11).
std::shared_ptr<LevelSelectDataVO> chainPath() {
    return makePath({
        {TileTypes::PIPE_START, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3},
        {STRAIGHT, 1, 0, 1, 0},
        {LEVEL, 6, 1, 2, 0, 0, 0, 0},
        {STRAIGHT, 7, 1, 3, 0},
        {DOUBLE, 8, 1, 4, 0, 0, 0, 0, 0, 8, 2},
        {LEVEL, 12, 2, 5, 1, 0, 0, 1},
        {LEVEL, 16, 2, 6, 1, 0, 0, 2},
        {STRAIGHT, 17, 2, 7, 1},
        {GATE, 20, 3, 9, 3, 0, 1, 0, 6},
        {LEVEL, 24, 3, 10, 0, 0, 1, 0},
        {LEVEL, 28, 3, 11, 0, 0, 1, 1},
    });
}

struct Pointer {
    int world, level;
};

struct LevelSelectScreenMedTest : ::testing::Test {
    LevelSelectScreenMedTest() {
        fillCalls().clear();
        NotingMapVC::mapPieces(*m.context);
        m.context->mediatorMap().mapView<NotingMapVC, LevelSelectScreenMed>();
        m.inject<ScreenManagerModel>().registerScreens(ScreenList::LEVEL_SELECT_SCREEN, screenClassOf<NotingMapVC>());
        m.context->mediatorMap().mapView<TestScreen, TestScreenMed>();
        m.inject<ScreenManagerModel>().registerScreens(ScreenList::MAIN_MENU, screenClassOf<TestScreen>());
        auto data = m.inject<WorldModel>().worldModelData();
        for (int w = 0; w < 2; ++w) {
            auto world = std::make_shared<WorldDataVO>();
            world->id = static_cast<std::uint32_t>(w);
            for (int l = 0; l < 3 - w; ++l) world->levels.push_back(std::make_shared<LevelDataVO>());
            data->allWorlds.push_back(world);
        }
        data->levelSelect = chainPath();
        GameConfig::permanentAssetsLoaded = true;
    }
    void progress(Pointer unlocked, Pointer filled) {
        m.inject<UserModel>().setLastUnlocked(unlocked.world, unlocked.level);
        m.inject<UserModel>().setLastFilled(filled.world, filled.level);
    }
    void started(Pointer level) {
        auto record = std::make_shared<LevelDataVO>();
        record->worldId = static_cast<std::uint32_t>(level.world);
        record->levelIndex = static_cast<std::uint32_t>(level.level);
        GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, record);
        m.dispatch(init);
    }
    std::shared_ptr<NotingMapVC> open() {
        m.changeScreen(ScreenList::LEVEL_SELECT_SCREEN, ScreenTransition::CROSS_FADE);
        map = m.screen<NotingMapVC>();
        return map;
    }
    LevelSelectScreenMed& med() {
        return *static_cast<LevelSelectScreenMed*>(m.context->mediatorMap().retrieveMediator(*map));
    }
    // The fills noted so far, from `from` on, as "positions side i|a".
    std::vector<std::string> calls(std::size_t from = 0) {
        std::vector<std::string> out;
        for (std::size_t k = from; k < fillCalls().size(); ++k) {
            const FillCall& c = fillCalls()[k];
            std::string where;
            for (std::size_t p = 0; p < map->sortedPipeViews.size(); ++p)
                if (map->sortedPipeViews[p].get() == c.piece) where += (where.empty() ? "" : "/") + std::to_string(p);
            out.push_back(where + " " + std::to_string(c.side) + (c.instant ? " i" : " a"));
        }
        return out;
    }
    PipeLevelVC& level(int position) { return static_cast<PipeLevelVC&>(*map->sortedPipeViews[position]); }
    std::set<int> withIndicator() {
        std::set<int> out;
        for (int p = 0; p < static_cast<int>(map->sortedPipeViews.size()); ++p)
            if (auto* l = dynamic_cast<PipeLevelVC*>(map->sortedPipeViews[p].get()))
                if (l->fishIndicator() && l->fishIndicator()->alpha() > 0) out.insert(p);
        return out;
    }
    double scroll() { return map->scrollContainer()->verticalScrollPosition(); }
    double scrollTo(int position) {
        const double H = GameConfig::RESOLUTION.y;
        return std::max(0.0, std::min(LevelSelectBase::CONTENT_HEIGHT - H,
                                      std::trunc(map->sortedPipeViews[position]->y() - 0.6 * H)));
    }

    MenusHarness m;
    std::shared_ptr<NotingMapVC> map;
};

std::vector<std::string> fills(std::initializer_list<const char*> positions, const char* how) {
    std::vector<std::string> out;
    for (const char* p : positions) out.push_back(std::string(p) + " " + how);
    return out;
}

}  // namespace

TEST(LevelSelectStop, WorldsAndLevelsAreComparedEachOnTheirOwn) {
    struct Case {
        int w, l, unlockedWorld, unlockedLevel, count;
        bool finished, stops;
    };
    const Case cases[] = {
        {0, 3, 0, 3, 20, false, true},   // the last unlocked level
        {0, 2, 0, 3, 20, false, false},  // before it
        {0, 4, 0, 3, 20, false, true},   // past it (not yet open, the water rests at the first)
        {0, 19, 0, 19, 20, false, true},  // the last level of a world, not finished
        {0, 19, 0, 19, 20, true, false},  // finished: on to the next world's gate
        {1, 0, 0, 5, 20, false, false},   // a later world's level 0 is below the level pointer
        {1, 5, 0, 5, 20, false, true},
        {0, 7, 1, 0, 20, false, false},  // an earlier world
        {2, 0, 2, 0, 0, false, false},   // a world without levels never stops the water
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "," + std::to_string(c.l));
        EXPECT_EQ(LevelSelectScreenMed::stopsAt(c.w, c.l, c.unlockedWorld, c.unlockedLevel, c.count, c.finished),
                  c.stops);
    }
}

TEST_F(LevelSelectScreenMedTest, TheChainAsATable) {
    struct Case {
        const char* what;
        Pointer unlocked, filled, started;
        bool lastFinished;  // level 2 of world 0
        std::vector<std::string> atRegistration, afterEntry;
        int stop;
        std::set<int> indicator;
        int scrolledTo;  // -1: the bottom of the map
    };
    // The level last started stays with the engine from row to row: the rows without one come
    // first.
    const Case cases[] = {
        {"new game", {0, 0}, {-1, -1}, {-1, -1}, false, {},
         fills({"0 3", "1 0", "2 0"}, "a"), 2, {2}, -1},
        {"no node matches the last filled pointer", {0, 1}, {7, 7}, {-1, -1}, false,
         fills({"0 3", "1 0", "2 0", "3 0", "4/8 0", "5 1"}, "i"), {}, 5, {5}, -1},
        {"after a success", {0, 1}, {0, 0}, {0, 0}, false, fills({"0 3", "1 0", "2 0"}, "i"),
         fills({"3 0", "4/8 0", "5 1"}, "a"), 5, {5}, 2},
        {"after a failure", {0, 1}, {0, 1}, {0, 1}, false,
         fills({"0 3", "1 0", "2 0", "3 0", "4/8 0", "5 1"}, "i"), {}, 5, {5}, 5},
        {"the last level finished, then the gate", {0, 2}, {0, 2}, {0, 2}, true,
         fills({"0 3", "1 0", "2 0", "3 0", "4/8 0", "5 1", "6 1"}, "i"), {"7 1 a", "4/8 2 a", "9 3 a"}, 9,
         {6}, 6},
        {"replaying an older level", {0, 2}, {0, 2}, {0, 0}, false,
         fills({"0 3", "1 0", "2 0", "3 0", "4/8 0", "5 1", "6 1"}, "i"), {}, 6, {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillCalls().clear();
        m.inject<UserModel>().init(std::make_shared<UserModelData>());
        progress(c.unlocked, c.filled);
        if (c.lastFinished) m.inject<UserModel>().setLevelFinished(0, 2, true);
        if (c.started.world >= 0) started(c.started);
        open();
        ASSERT_NE(map, nullptr);
        // Before the screen shows: the part filled on earlier visits, and the pointer moved on.
        EXPECT_EQ(calls(), c.atRegistration);
        EXPECT_EQ(m.inject<UserModel>().getLastFilledWorld(), c.unlocked.world);
        EXPECT_EQ(m.inject<UserModel>().getLastFilledLevel(), c.unlocked.level);
        const std::size_t before = fillCalls().size();
        m.harness.advance(990);
        EXPECT_EQ(fillCalls().size(), before);  // nothing during the cross-fade
        m.harness.advance(12000);
        EXPECT_EQ(calls(before), c.afterEntry);
        for (std::size_t k = before; k < fillCalls().size(); ++k) EXPECT_GE(fillCalls()[k].atMs, 1000);
        EXPECT_EQ(med().stopPosition(), c.stop);
        EXPECT_EQ(withIndicator(), c.indicator);
        EXPECT_DOUBLE_EQ(scroll(), c.scrolledTo < 0
                                       ? LevelSelectBase::CONTENT_HEIGHT - GameConfig::RESOLUTION.y
                                       : scrollTo(c.scrolledTo));
        // Reached levels show their numbers and answer taps; the next ones stay locked.
        if (c.stop != 9) {
            EXPECT_TRUE(level(c.stop).answersTaps());
        }
        EXPECT_FALSE(level(10).answersTaps());
        m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::INSTANT);
        m.harness.advance(100);
    }
}

TEST_F(LevelSelectScreenMedTest, OpeningTheWorldAtItsGateLetsTheWaterRunOn) {
    progress({0, 2}, {0, 2});
    m.inject<UserModel>().setLevelFinished(0, 2, true);
    open();
    m.harness.advance(12000);
    auto& gate = static_cast<PipeWorldUnlockVC&>(*map->sortedPipeViews[9]);
    ASSERT_NE(gate.unlockContainer(), nullptr);
    ASSERT_EQ(med().stopPosition(), 9);
    const std::size_t before = fillCalls().size();
    const auto emptyDivider = map->splitDic[1]->texture();

    // Enough stars: the pointer's tap opens the world for free.
    for (int l = 0; l < 3; ++l) m.inject<UserModel>().setStarCount(0, l, 2);
    gate.updateStarAndCoin(m.inject<UserModel>().getTotalStarCount(), 80);
    UnlockWorldEvent unlock(UnlockWorldEvent::UNLOCK, 1, 6, 80);
    m.dispatch(unlock);
    EXPECT_EQ(m.inject<UserModel>().getLastUnlockedWorld(), 1);
    EXPECT_EQ(m.inject<UserModel>().getLastFilledWorld(), 1);
    EXPECT_EQ(m.inject<UserModel>().getLastFilledLevel(), 0);
    EXPECT_EQ(med().stopPosition(), -1);
    m.harness.advance(1050);
    EXPECT_EQ(map->splitDic[1]->texture(), emptyDivider);
    m.harness.advance(100);
    EXPECT_EQ(map->splitDic[1]->texture()->name(), "worldsplitfull");
    // The gate fills up 1.2 s after the unlock and the chain runs on to world 1's level 0.
    EXPECT_EQ(fillCalls().size(), before);
    m.harness.advance(12000);
    EXPECT_EQ(calls(before), (std::vector<std::string>{"10 0 a"}));
    EXPECT_EQ(med().stopPosition(), 10);
    EXPECT_EQ(withIndicator(), (std::set<int>{10}));
    EXPECT_TRUE(level(10).answersTaps());
    EXPECT_FALSE(level(11).answersTaps());
}

// A gate asking for 60 stars, with 59, 60 and 75 held: met stars always let the water pass,
// whether the world is still locked (its pointer) or already open (its own fill).
TEST_F(LevelSelectScreenMedTest, AGateWhoseStarsAreMetCanAlwaysBePassed) {
    m.record(ScreenPopupEvent::SHOW_POPUP, [](plat::Event& e) { return static_cast<ScreenPopupEvent&>(e).popupId(); });
    for (bool open : {false, true}) {
        for (int held : {59, 60, 75}) {
            SCOPED_TRACE(std::string(open ? "open world, " : "locked world, ") + std::to_string(held));
            fillCalls().clear();
            m.events.clear();
            m.inject<UserModel>().init(std::make_shared<UserModelData>());
            m.inject<WorldModel>().worldModelData()->levelSelect->sortedPipes[9]->totalStarInput = 60;
            // Stars from levels of other worlds count too: the total is what the gate compares.
            for (int l = 0; l < held; ++l) m.inject<UserModel>().setStarCount(5 + l / 3, l % 3, 1);
            m.inject<UserModel>().setLevelFinished(0, 2, true);
            // An open world whose water stood at world 1's last level when the game last saved.
            progress(open ? Pointer{1, 0} : Pointer{0, 2}, {0, 2});
            this->open();
            m.harness.advance(12000);
            auto& gate = static_cast<PipeWorldUnlockVC&>(*map->sortedPipeViews[9]);
            EXPECT_EQ(gate.userStars(), held);
            if (!open) {
                ASSERT_EQ(med().stopPosition(), 9);
                ASSERT_NE(gate.unlockContainer(), nullptr);
                gate.dispatchEventWith(PipeWorldUnlockVC::UNLOCK_CLICKED);  // a tap on the pointer
                m.harness.advance(12000);
            }
            const bool passes = open || held >= 60;
            EXPECT_EQ(med().stopPosition(), passes ? 10 : 9);
            EXPECT_EQ(level(10).answersTaps(), passes);
            // Too few stars for a locked world: the offer to buy it.
            EXPECT_EQ(m.count("ScreenManagerModel_Popup_UnlockWorld"), !open && held < 60 ? 1u : 0u);
            // An open world's bottle shows full when it cannot rise to full by its stars.
            if (open) {
                EXPECT_DOUBLE_EQ(gate.waterHeight(), 120);
            }
            m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::INSTANT);
            m.harness.advance(100);
        }
    }
}

TEST_F(LevelSelectScreenMedTest, ALevelTapAsksForTheLevelStartPopup) {
    progress({0, 1}, {0, 1});
    m.inject<UserModel>().setStarCount(0, 1, 2);
    m.inject<UserModel>().setHighScore(0, 0, 1200);
    m.inject<UserModel>().setHighScore(0, 1, 800);
    m.inject<UserModel>().setUserName("Ada");
    std::shared_ptr<PopupLevelStartDataVO> asked;
    m.record(ScreenPopupEvent::SHOW_POPUP, [&asked](plat::Event& e) {
        auto& show = static_cast<ScreenPopupEvent&>(e);
        asked = paramAs<PopupLevelStartDataVO>(show.param());
        return show.popupId();
    });
    open();
    m.harness.advance(1500);
    m.assets->sounds.clear();
    LevelClickedEvent tap(PipeLevelVC::LEVEL_CLICKED, 1, 0);
    level(5).dispatchEvent(tap);
    EXPECT_EQ(m.events, (std::vector<std::string>{"ScreenManagerModel_Popup_LevelStart"}));
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->worldId, 0);
    EXPECT_EQ(asked->levelId, 1);
    EXPECT_EQ(asked->starRate, 2);
    EXPECT_EQ(asked->totalScore, 2000);
    EXPECT_EQ(asked->userName, "Ada");
    EXPECT_EQ(m.assets->sounds, (std::vector<std::pair<std::string, double>>{{"sounds/Blip_Select.mp3", 0.3}}));
}

TEST_F(LevelSelectScreenMedTest, BackLeadsToTheMenuAndLeavingSaves) {
    progress({0, 1}, {0, 0});
    m.record(ScreenChangeEvent::CHANGE_SCREEN, [](plat::Event& e) {
        return "change " + static_cast<ScreenChangeEvent&>(e).screenName;
    });
    m.record("DbEvent_SaveGame", [](plat::Event&) { return std::string("save"); });
    open();
    m.harness.advance(1200);
    m.events.clear();
    map->backButton()->trigger();
    EXPECT_EQ(m.events, (std::vector<std::string>{"change ScreenList_MainMenu"}));
    m.harness.advance(1100);
    EXPECT_EQ(m.events, (std::vector<std::string>{"change ScreenList_MainMenu", "save"}));
    EXPECT_TRUE(map->isDisposed());
}

TEST_F(LevelSelectScreenMedTest, NothingActsOnTheMapOnceItIsGone) {
    // The water rests at the gate when the map leaves.
    progress({0, 2}, {0, 2});
    m.inject<UserModel>().setLevelFinished(0, 2, true);
    open();
    m.harness.advance(12000);
    LevelSelectScreenMed& first = med();
    ASSERT_EQ(first.stopPosition(), 9);
    auto gate = map->sortedPipeViews[9];
    m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::INSTANT);
    ASSERT_TRUE(map->isDisposed());
    const std::size_t noted = fillCalls().size();
    // While the gone map's mediator waits for the end of the frame, an unlock and a late report
    // of the gate change nothing.
    UnlockWorldEvent unlocked(UnlockWorldEvent::UNLOCKED, 1, 6, 80);
    m.dispatch(unlocked);
    EXPECT_EQ(first.stopPosition(), 9);
    PipeFilledEvent late(PipeBaseVC::PIPE_FILLED, 3);
    gate->dispatchEvent(late);
    m.harness.advance(3000);
    EXPECT_EQ(fillCalls().size(), noted);

    // A map that leaves before the fish indicator's second is over never shows it.
    started({0, 1});
    m.changeScreen(ScreenList::LEVEL_SELECT_SCREEN, ScreenTransition::INSTANT);
    auto second = m.screen<NotingMapVC>();
    auto node = std::dynamic_pointer_cast<PipeLevelVC>(second->sortedPipeViews[5]);
    ASSERT_NE(node, nullptr);
    m.harness.advance(500);
    m.changeScreen(ScreenList::MAIN_MENU, ScreenTransition::INSTANT);
    m.harness.advance(3000);
    EXPECT_TRUE(second->isDisposed());
    EXPECT_EQ(node->fishIndicator(), nullptr);
    EXPECT_EQ(m.context->mediatorMap().mediatorCount(), 1u);  // the menu's stand-in only
}

TEST_F(LevelSelectScreenMedTest, WithoutAMapRecordOnlyTheBackButtonWorks) {
    m.inject<WorldModel>().worldModelData()->levelSelect.reset();
    plat::Log::Capture log;
    open();
    m.harness.advance(2000);
    EXPECT_TRUE(map->sortedPipeViews.empty());
    EXPECT_TRUE(log.contains("no map path"));
    EXPECT_TRUE(map->visible());
}
