// The board base: building a board from a level record, clearing it, and reading it back as the
// snapshot the engine rebuilds its flow graph from.
#include <gtest/gtest.h>

#include "modules/level/model/TileTypes.h"
#include "platform/core/Log.h"
#include "platform/ui/TiledImage.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/playscreen/view/BoardBaseScreen.h"
#include "support/BoardText.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// Opens the protected factory and grid for the tests.
class Board : public BoardBaseScreen {
  public:
    using BoardBaseScreen::_tileHolder;
    using BoardBaseScreen::getNewPipeVCbyType;
};

// The board must go before the fixture it hangs in: members are destroyed in reverse order, and
// the destructor body runs ahead of both, so the board is taken off while its parent and the art
// are still alive.
struct BoardFixture {
    PipeFixture pipes;
    std::shared_ptr<Board> board = std::make_shared<Board>();

    explicit BoardFixture(std::optional<int> world = std::nullopt) {
        // Without a world, setParameter is not called at all, which is a different case from world
        // 0. The background test covers both.
        if (world) {
            auto param = std::make_shared<PlayScreenParamVO>();
            param->worldId = *world;
            board->setParameter(param);
        }
        pipes.board->addChild(board);
        board->addContent(*pipes.assets);
    }
    ~BoardFixture() { board->removeFromParent(true); }
    // Child 0 of the tile container is the backing, not a piece, so it is taken off the count:
    // thirteen pieces make fourteen children.
    int views() const { return board->tileContainer()->numChildren() - 1; }
};

// Eight rows of six blank cells, the full size of the board.
std::shared_ptr<LevelDataVO> blankLevel() {
    return boardFromText(std::vector<std::string>(8, ". . . . . ."));
}

// Thirteen pieces: five in row 0, five in row 1, one in row 2 and two in row 7. The view counts
// below depend on that number, and other tests on single cells, such as the piece at (1,2) and the
// empty cell at (3,4).
const std::vector<std::string> kEveryPiece = {
    "S1 I1 L2 T0 . F3",   //
    ". J1 H0! D2 X0 C0",  //
    "L3! . . . . .",      //
    ". . . . . .",        //
    ". . . . . .",        //
    ". . . . . .",        //
    ". . . . . .",        //
    "I0 . . . . L1",      //
};

}  // namespace

TEST(BoardBaseScreen, AnAllBlankBoardHasNoViewsAndSnapshotsAsFortyEightBlankCells) {
    BoardFixture f;
    f.board->createLevel(*blankLevel());
    EXPECT_EQ(f.views(), 0);

    // The capture starts after createLevel, so the one line expected below comes from getLevelData
    // alone.
    plat::Log::Capture log;
    auto snapshot = f.board->getLevelData();
    ASSERT_EQ(snapshot->tileDatas.size(), 8u);
    for (int r = 0; r < 8; ++r) {
        ASSERT_EQ(snapshot->tileDatas[r].size(), 6u);
        for (int c = 0; c < 6; ++c) {
            const TileDataVO& t = *snapshot->tileDatas[r][c];
            EXPECT_EQ(t.type, TileTypes::BLANK);
            EXPECT_EQ(t.rowIndex, r);
            EXPECT_EQ(t.columnIndex, c);
            EXPECT_EQ(t.rotationMultiplier, 0u);
            EXPECT_FALSE(t.isLocked);
        }
    }
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    std::size_t items = 0;
    // Each cell's text ends with this pattern, the last one included, so the hits count the cells.
    // The search resumes one character past the last hit; the pattern cannot overlap itself, so no
    // cell is counted twice.
    for (std::size_t at = line.find("\"isLocked\":0},"); at != std::string::npos;
         at = line.find("\"isLocked\":0},", at + 1))
        ++items;
    EXPECT_EQ(items, 48u);
    // rfind from position 0 can only match at the very start, which makes this a prefix check: it
    // gives 0 on a match and npos otherwise.
    EXPECT_EQ(line.rfind("{\"type\":8,\"rInd\":0,\"cInd\":0,\"rotM\":0,\"isLocked\":0},", 0), 0u) << line;
    EXPECT_EQ(line.back(), ',');
    EXPECT_EQ(line.find(' '), std::string::npos);
}

TEST(BoardBaseScreen, SnapshotRoundTripKeepsEveryCellsTypeRotationAndLock) {
    BoardFixture f;
    auto level = boardFromText(kEveryPiece);
    f.board->createLevel(*level);
    EXPECT_EQ(f.views(), 13);

    auto snapshot = f.board->getLevelData();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c) {
            const TileDataVO& in = *level->tileDatas[r][c];
            const TileDataVO& out = *snapshot->tileDatas[r][c];
            EXPECT_EQ(out.type, in.type) << r << "," << c;
            // A blank cell has no view to read a rotation from, so the snapshot reports 0 there
            // whatever the record held.
            EXPECT_EQ(out.rotationMultiplier, in.type == TileTypes::BLANK ? 0u : in.rotationMultiplier);
            EXPECT_EQ(out.isLocked, in.isLocked);
            // Blank cells give a null view and skip the placement checks.
            if (PipeBaseVC* view = f.board->pipeAt(r, c)) {
                EXPECT_EQ(view->rowIndex, r);
                EXPECT_EQ(view->columnIndex, c);
                // A view stands at the centre of its 120-wide cell: column 5 gives 660 and row 7
                // gives 900.
                EXPECT_DOUBLE_EQ(view->x(), c * 120 + 60);
                EXPECT_DOUBLE_EQ(view->y(), r * 120 + 60);
                EXPECT_TRUE(view->isDragActive);
            }
        }

    // The snapshot builds the same board again.
    f.board->createLevel(*snapshot);
    auto again = f.board->getLevelData();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c) {
            // The comparison is with the first snapshot, since that is what the second board was
            // built from.
            EXPECT_EQ(again->tileDatas[r][c]->type, snapshot->tileDatas[r][c]->type);
            EXPECT_EQ(again->tileDatas[r][c]->rotationMultiplier,
                      snapshot->tileDatas[r][c]->rotationMultiplier);
            EXPECT_EQ(again->tileDatas[r][c]->isLocked, snapshot->tileDatas[r][c]->isLocked);
        }
}

TEST(BoardBaseScreen, ANewLevelReplacesTheOldViewsAndKeepsTheBackingFirst) {
    BoardFixture f;
    f.board->createLevel(*boardFromText(kEveryPiece));
    // Holding the pointer keeps the old view alive after the board drops it, so its disposal can
    // still be asked about below.
    auto first = f.board->tileContainer()->getChildAt(1);
    auto backing = f.board->tileContainer()->getChildAt(0);
    // One row with two pieces is enough: cells of the old level that the new one does not mention,
    // such as (1,1), must come out empty.
    f.board->createLevel(*boardFromText({"S0 . . . . F0"}));
    EXPECT_EQ(f.views(), 2);
    EXPECT_EQ(f.board->tileContainer()->getChildAt(0), backing);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(f.board->pipeAt(1, 1), nullptr);
    EXPECT_EQ(f.board->pipeAt(0, 5)->type(), TileTypes::PIPE_FINISH);

    // Clearing has to empty both the container and the grid. A pointer left in the grid would hand
    // out a disposed view.
    f.board->removeAllTiles();
    EXPECT_EQ(f.views(), 0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(f.board->pipeAt(r, c), nullptr);
}

TEST(BoardBaseScreen, TheSnapshotsNumbersAreFixedWhateverLevelIsShown) {
    BoardFixture f(2);
    f.board->setCurrentWorld(2);
    f.board->setCurrentLevel(5);
    f.board->createLevel(*blankLevel());
    auto snapshot = f.board->getLevelData();
    // The world comes out as 1 although the parameter and the current world both say 2, so the
    // world on show cannot be read from a snapshot.
    EXPECT_EQ(snapshot->worldId, 1u);
    EXPECT_EQ(snapshot->levelIndex, 5u);
    EXPECT_EQ(snapshot->totalPoint, 5000u);
    EXPECT_EQ(snapshot->totalTime, 90u);
    EXPECT_EQ(snapshot->rowCount, 8u);
    EXPECT_EQ(snapshot->columnCount, 6u);
}

TEST(BoardBaseScreen, TheSnapshotCarriesEachViewsFillFlagsAsTheyAreAtThatMoment) {
    BoardFixture f;
    f.board->createLevel(*boardFromText({"S1 I1 . . . ."}));
    PipeBaseVC* straight = f.board->pipeAt(0, 1);
    // The flag is up as soon as playForward returns; the clock is not moved before the snapshot is
    // taken.
    straight->playForward(Directions::LEFT, true);
    auto snapshot = f.board->getLevelData();
    EXPECT_EQ(snapshot->tileDatas[0][1]->filledDirections, straight->filledDirections);
    EXPECT_TRUE(snapshot->tileDatas[0][1]->filledDirections[Directions::LEFT]);
    // The engine owns the snapshot's flags from then on: a later drain of the view does not
    // reach into a record already handed over.
    straight->emptyPipe(Directions::LEFT);
    EXPECT_TRUE(snapshot->tileDatas[0][1]->filledDirections[Directions::LEFT]);
    // A fresh snapshot reads the view again and sees the drain, while the older one keeps its own
    // copy.
    EXPECT_FALSE(f.board->getLevelData()->tileDatas[0][1]->filledDirections[Directions::LEFT]);
}

TEST(BoardBaseScreen, RefreshViewIndexRelabelsOnlyTheMovedView) {
    BoardFixture f;
    f.board->createLevel(*boardFromText(kEveryPiece));
    // Only the grid slots change here, from (1,2) to (3,4). The view still carries its old row and
    // column until refreshViewIndex copies the slot's position into it.
    auto moved = f.board->_tileHolder[1][2];
    f.board->_tileHolder[1][2] = nullptr;
    f.board->_tileHolder[3][4] = moved;
    f.board->refreshViewIndex();
    EXPECT_EQ(moved->rowIndex, 3);
    EXPECT_EQ(moved->columnIndex, 4);
    EXPECT_EQ(f.board->pipeAt(0, 0)->rowIndex, 0);
    EXPECT_EQ(f.board->pipeAt(7, 5)->columnIndex, 5);
}

TEST(BoardBaseScreen, TheWorldBackgroundFollowsTheParameter) {
    struct Case {
        std::optional<int> world;
        std::string tile, background;
    };
    // Worlds count from 0 and picture names from 1, so world 2 shows world3tile. No parameter, 7
    // and -1 all fall back to the first world's pictures.
    for (const Case& c : {Case{std::nullopt, "world1tile", "world1bg"}, Case{0, "world1tile", "world1bg"},
                          Case{1, "world2tile", "world2bg"}, Case{2, "world3tile", "world3bg"},
                          Case{7, "world1tile", "world1bg"}, Case{-1, "world1tile", "world1bg"}}) {
        BoardFixture f(c.world);
        auto& bg = *f.board->bgContainer();
        ASSERT_EQ(bg.numChildren(), 3);
        auto tile = std::dynamic_pointer_cast<plat::TiledImage>(bg.getChildAt(0));
        auto picture = std::dynamic_pointer_cast<plat::Image>(bg.getChildAt(1));
        // Both casts must succeed before the lines below use the pointers, hence a check that ends
        // the test.
        ASSERT_TRUE(tile && picture);
        EXPECT_EQ(tile->texture(), f.pipes.assets->getTexture(c.tile)) << c.tile;
        EXPECT_EQ(picture->texture(), f.pipes.assets->getTexture(c.background)) << c.background;
        // The sizes are those of the grid: six columns of 120 make 720 and eight rows make 960.
        EXPECT_DOUBLE_EQ(tile->width(), 720);
        EXPECT_DOUBLE_EQ(picture->height(), 960);
        EXPECT_DOUBLE_EQ(f.board->freezeImage()->alpha(), 0);
    }
}

TEST(BoardBaseScreen, UnknownCodesAndOddlyShapedRecordsLeaveCellsEmptyWithALogLine) {
    BoardFixture f;
    auto level = boardFromText(kEveryPiece);
    // This cell held one of the thirteen pieces, so an unknown code here costs exactly one view.
    level->tileDatas[0][2]->type = 42;
    // One row too many and a short row: the board shows what fits.
    level->tileDatas.push_back(level->tileDatas[0]);
    level->rowCount = 9;
    level->columnCount = 7;
    // Row 3 is blank in this level, so cutting it to two cells loses no view but still makes the
    // board deal with missing cells.
    level->tileDatas[3].resize(2);
    plat::Log::Capture log;
    f.board->createLevel(*level);
    EXPECT_TRUE(log.contains("no pipe view for tile code 42"));
    EXPECT_TRUE(log.contains("cut to the board"));
    EXPECT_EQ(f.board->pipeAt(0, 2), nullptr);
    EXPECT_NE(f.board->pipeAt(0, 0), nullptr);
    // Thirteen pieces less the one with code 42. The copied ninth row adds none.
    EXPECT_EQ(f.views(), 12);
    EXPECT_EQ(f.board->getNewPipeVCbyType(TileTypes::BLANK), nullptr);
}

TEST(BoardBaseScreen, LeavingTheSceneTakesTheScreenOffAndDisposesItOnce) {
    BoardFixture f;
    f.board->createLevel(*boardFromText(kEveryPiece));
    auto piece = f.board->tileContainer()->getChildAt(1);
    // The fixture's own pointer keeps the board alive once it has left its parent, so its state
    // can be checked afterwards.
    f.board->didExitScene();
    EXPECT_EQ(f.board->parent(), nullptr);
    EXPECT_TRUE(f.board->isDisposed());
    EXPECT_TRUE(piece->isDisposed());
    EXPECT_EQ(f.board->bgContainer()->numChildren(), 0);
    f.board->didExitScene();  // a second exit changes nothing
    EXPECT_EQ(f.board->parent(), nullptr);
}
