#include <gtest/gtest.h>

#include "controls/IconButton.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeMed.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "platform/core/Log.h"
#include "platform/display/Quad.h"
#include "platform/text/TextField.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"
#include "support/MapPathSupport.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;
using namespace qmtest;

namespace {

constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;

struct LevelSelectBaseTest : ::testing::Test {
    void SetUp() override {
        map = std::make_shared<LevelSelectScreenVC>();
        map->addEventListener(ScreenBase::ON_CONTENT_READY, plat::ListenerKey::named(this, "ready"),
                              [this](plat::Event&) { ++ready; });
        f.board->addChild(map);
        map->addContent(*f.assets);
    }
    void TearDown() override {
        if (!map->isDisposed()) map->removeFromParent(true);
    }
    PipeFixture f;
    std::shared_ptr<LevelSelectScreenVC> map;
    int ready = 0;
};

// A start, a double straight crossed twice, a level node, a gate, a coin pipe (not a map piece)
// and an entry outside the grid.
std::shared_ptr<LevelSelectDataVO> samplePath() {
    return makePath({
        {TileTypes::PIPE_START, 0, 2, 0, U},
        {TileTypes::PIPE_DOUBLE_STRAIGHT, 1, 2, 1, D, 0, 0, 0, 0, 4, L},
        {TileTypes::PIPE_LEVEL, 1, 3, 2, L, 0, 1, 7},
        {TileTypes::PIPE_WORLD_UNLOCK, 1, 1, 3, R, 0, 1, 0, 60},
        {TileTypes::PIPE_COINED, 2, 1, 5, D},
        {TileTypes::PIPE_STRAIGHT, 49, 0, 6, D},
    });
}

}  // namespace

TEST_F(LevelSelectBaseTest, ContentHasThreeBandsTheDividersAndStartsAtTheBottom) {
    EXPECT_EQ(ready, 1);
    auto* content = map->scrollSprite();
    ASSERT_NE(content, nullptr);
    // Tile and overlay of each band, three dividers, three headers, then the tile layer last.
    ASSERT_EQ(content->numChildren(), 13);
    EXPECT_EQ(content->getChildAt(12).get(), map->tileLayer());
    EXPECT_DOUBLE_EQ(content->getChildAt(4)->y(), 3840);
    EXPECT_DOUBLE_EQ(content->getChildAt(5)->height(),
                     2040 + 60);  // to the map's bottom, half a cell below the path
    std::vector<std::string> headers;
    for (int i = 9; i < 12; ++i) headers.push_back(static_cast<plat::TextField&>(*content->getChildAt(i)).text());
    EXPECT_EQ(headers, (std::vector<std::string>{"WORLD 2", "WORLD 3", "SOON"}));
    ASSERT_EQ(map->splitDic.size(), 3u);
    EXPECT_DOUBLE_EQ(map->splitDic[1]->y(), 3840);
    EXPECT_DOUBLE_EQ(map->splitDic[2]->y(), 1920);
    EXPECT_DOUBLE_EQ(map->splitDic[3]->y(), 60);
    EXPECT_DOUBLE_EQ(map->splitDic[3]->x(), 360);
    // The header of a divider is centred at 72 % of the width on the divider's line.
    plat::Rectangle h = content->getChildAt(9)->getBounds(content);
    EXPECT_NEAR(h.x + h.width / 2, 518.4, 1e-9);
    EXPECT_NEAR(h.y + h.height / 2, 3840, 1e-9);
    // The scroller is the screen's first child and starts at the bottom of the map: 49 rows and
    // half a cell under the bottom row.
    EXPECT_EQ(map->getChildAt(0).get(), map->scrollContainer());
    EXPECT_DOUBLE_EQ(LevelSelectBase::CONTENT_HEIGHT, 5940);
    EXPECT_DOUBLE_EQ(map->scrollContainer()->verticalScrollPosition(), 5940 - 960);
    EXPECT_TRUE(map->scrollContainer()->verticalScrollEnabled());
    EXPECT_FALSE(map->scrollContainer()->horizontalScrollEnabled());
    // The back button stands 10 px in from the bottom-left corner.
    auto back = map->backButton();
    EXPECT_DOUBLE_EQ(back->x(), 10);
    EXPECT_DOUBLE_EQ(back->y() + back->height(), 950);
}

TEST_F(LevelSelectBaseTest, ForceScrollPutsThePieceAtSixtyPercentWithinTheMap) {
    struct Case {
        int row;
        double position;
    };
    for (Case c : {Case{0, 4980}, Case{48, 0}, Case{23, 2484}, Case{5, 4644}, Case{44, 0}}) {
        SCOPED_TRACE(c.row);
        plat::Quad piece(10, 10);
        piece.setY(LevelSelectBase::cellCentre(c.row, 0).y);
        map->forceScroll(piece);
        EXPECT_DOUBLE_EQ(map->scrollContainer()->verticalScrollPosition(), c.position);
    }
    // Cut to a whole pixel.
    plat::Quad between(10, 10);
    between.setY(3060.7);
    map->forceScroll(between);
    EXPECT_DOUBLE_EQ(map->scrollContainer()->verticalScrollPosition(), 2484);
}

TEST_F(LevelSelectBaseTest, CreateLevelPlacesEachPieceOnceAndLeavesGapsForWhatItCannotMake) {
    plat::Log::Capture log;
    auto path = samplePath();
    map->createLevel(*path);
    ASSERT_EQ(map->sortedPipeViews.size(), 7u);
    auto& v = map->sortedPipeViews;
    // The double straight stands at positions 1 and 4, one view placed once.
    EXPECT_NE(dynamic_cast<PipeDoubleStraightVC*>(v[1].get()), nullptr);
    EXPECT_EQ(v[1], v[4]);
    EXPECT_EQ(v[5], nullptr);  // coin pipe
    EXPECT_EQ(v[6], nullptr);  // row 49 is off the map
    EXPECT_TRUE(log.contains("no piece for path position 5"));
    EXPECT_EQ(map->tileLayer()->numChildren(), 4);

    // Row 0 is the bottom row; every piece has its cell, rotation and map flags, and its mediator.
    EXPECT_DOUBLE_EQ(v[0]->x(), 300);
    EXPECT_DOUBLE_EQ(v[0]->y(), 5820);
    EXPECT_EQ(map->tileAt(1, 3), v[2]);
    for (int p : {0, 1, 2, 3}) {
        EXPECT_TRUE(v[p]->isLevelSelectScreen);
        EXPECT_TRUE(v[p]->isDragActive);
        EXPECT_EQ(v[p]->indexText1, nullptr);  // no editor inputs on the world map
        EXPECT_NE(f.context.mediatorMap().retrieveMediator(*v[p]), nullptr);
        EXPECT_EQ(v[p]->type(), path->sortedPipes[p]->type);
    }
    auto* level = dynamic_cast<PipeLevelVC*>(v[2].get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->worldId, 1);
    EXPECT_EQ(level->levelId, 7);
    ASSERT_NE(level->levelCountTf, nullptr);
    EXPECT_EQ(level->levelCountTf->text(), "8");
    EXPECT_FALSE(level->levelCountTf->visible());  // shown when the water reaches it
    auto* gate = dynamic_cast<PipeWorldUnlockVC*>(v[3].get());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->totalStar, 60);
    EXPECT_EQ(gate->worldId, 1);
    EXPECT_EQ(gate->worldLabel()->text(), "World 2");

    // Building again replaces the pieces.
    map->createLevel(*path);
    EXPECT_EQ(map->tileLayer()->numChildren(), 4);
}

TEST_F(LevelSelectBaseTest, AnEmptyGridReadsBackAsBlanks) {
    auto data = map->getLevelData();
    ASSERT_EQ(data->tileDatas.size(), 49u);
    std::size_t blanks = 0;
    for (auto& row : data->tileDatas)
        for (auto& t : row) blanks += t->type == TileTypes::BLANK;
    EXPECT_EQ(blanks, 294u);
    EXPECT_EQ(data->pipeCount, 0);
    EXPECT_TRUE(data->tempPipes.empty());
    EXPECT_TRUE(data->sortedPipes.empty());
    EXPECT_EQ(data->rowCount, 49u);
    EXPECT_EQ(data->columnCount, 6u);
}

TEST_F(LevelSelectBaseTest, InEditorModeTheInputsCarryThePathAndReadBack) {
    GameConfig::isEditorMode = true;
    f.setMode(PipeModes::EDITOR);
    map->createLevel(*samplePath());
    auto& v = map->sortedPipeViews;
    ASSERT_NE(v[1]->indexText2, nullptr);
    EXPECT_EQ(v[1]->directionText1->text(), "d");
    EXPECT_EQ(v[1]->indexText2->text(), "4");
    EXPECT_EQ(v[2]->levelIdInput->text(), "7");
    EXPECT_EQ(v[3]->totalStarInput->text(), "60");

    // Text that is no whole number reads as 0, an unknown side letter as left.
    v[0]->indexText1->setText("x");
    v[0]->directionText1->setText("q");
    auto data = map->getLevelData();
    EXPECT_EQ(data->pipeCount, 5);  // the double piece counts twice
    ASSERT_EQ(data->tempPipes.count(4), 1u);
    auto dbl = data->tempPipes[4];
    EXPECT_EQ(data->tempPipes[1], dbl);
    EXPECT_EQ(dbl->type, TileTypes::PIPE_DOUBLE_STRAIGHT);
    EXPECT_EQ(dbl->direction1, D);
    EXPECT_EQ(dbl->direction2, L);
    EXPECT_EQ(dbl->directionDic, (std::map<std::int32_t, std::int32_t>{{1, D}, {4, L}}));
    EXPECT_EQ(data->tempPipes[2]->levelId, 7);
    EXPECT_EQ(data->tempPipes[2]->worldId, 1);
    EXPECT_EQ(data->tempPipes[3]->totalStarInput, 60);
    EXPECT_EQ(data->tempPipes[0]->index1, 0);
    EXPECT_EQ(data->tempPipes[0]->direction1, L);
    EXPECT_EQ(data->tileDatas[1][3]->type, TileTypes::PIPE_LEVEL);
    EXPECT_EQ(data->tileDatas[1][3]->id, static_cast<std::uint32_t>(v[2]->id));

    // Moving pieces between cells by hand: refreshViewIndex writes the cells back.
    v[2]->rowIndex = 40;
    map->refreshViewIndex();
    EXPECT_EQ(v[2]->rowIndex, 1);
    EXPECT_EQ(v[2]->columnIndex, 3);
}

TEST_F(LevelSelectBaseTest, LeavingReleasesTheMapAndItsPieces) {
    map->createLevel(*samplePath());
    auto piece = map->sortedPipeViews[2];
    std::weak_ptr<plat::ScrollContainer> scroller = map->scrollContainer()->sharedAs<plat::ScrollContainer>();
    map->didExitScene();
    EXPECT_TRUE(map->isDisposed());
    EXPECT_EQ(map->parent(), nullptr);
    EXPECT_TRUE(piece->isDisposed());
    EXPECT_EQ(map->numChildren(), 0);
    EXPECT_TRUE(map->sortedPipeViews.empty());
    EXPECT_TRUE(scroller.expired());
}
