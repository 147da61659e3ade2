#include "screens/leveldesign/view/PieceDragger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "modules/pipe/view/PipeCoinedVC.h"
#include "platform/input/TouchEvent.h"
#include "screens/leveldesign/controller/events/LevelDesignEvent.h"
#include "screens/leveldesign/view/PieceCatalogue.h"
#include "support/PipeTestSupport.h"

namespace qm {
namespace {

// A board of 8 x 6 cells scaled and placed as the level design screen has it, a catalogue
// beside it, and the drag between them.
struct PieceDraggerTest : ::testing::Test {
    PieceDraggerTest() {
        GameConfig::isEditorMode = true;
        f.board->setScale(0.65);
        f.board->setPosition(192, 10);
        catalogue = f.root->addChild(std::make_shared<PieceCatalogue>());
        auto classes = PieceCatalogue::boardClasses();
        classes.push_back(PieceCatalogue::classOf<PipeCoinedVC>());
        catalogue->populate(classes);
        dragger.listenTo(catalogue, false);
        f.context.eventDispatcher().on<LevelDesignEvent>(
            LevelDesignEvent::PIPE_LONG_CLICKED, plat::ListenerKey::named(this, "drag"),
            [this](LevelDesignEvent& e) {
                dragger.startMoving(std::any_cast<std::shared_ptr<PipeBaseVC>>(e.param()));
            });
        // As the screens do after every drop: each piece learns its cell again.
        dragger.onDropped = [this] {
            ++drops;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 6; ++c)
                    if (grid[r][c]) grid[r][c]->rowIndex = r, grid[r][c]->columnIndex = c;
        };
    }
    ~PieceDraggerTest() override { catalogue->removeFromParent(true); }

    PieceDragger::Board board() {
        return {f.board.get(), &grid, 120, false, [](unsigned type) {
                    auto piece = test::newPiece(type);
                    if (piece) piece->isDragActive = true;
                    return piece;
                }};
    }
    // A piece on the board, as the board builds it.
    PipeBaseVCPtr put(unsigned type, int row, int column) {
        auto piece = test::newPiece(type);
        piece->isDragActive = true;
        piece->rowIndex = row;
        piece->columnIndex = column;
        piece->setPosition(column * 120 + 60, row * 120 + 60);
        f.board->addChild(piece);
        grid[row][column] = piece;
        return piece;
    }
    static plat::Point onStage(const plat::DisplayObject& o) { return o.localToGlobal({0, 0}); }
    plat::Point cellOnStage(int row, int column) {
        return f.board->localToGlobal({column * 120.0 + 60, row * 120.0 + 60});
    }
    // A board piece: the move that starts its drag is not applied, so the finger first goes
    // 12 pixels aside and the rest of the way keeps that offset.
    void dragPiece(const PipeBaseVC& piece, plat::Point to) {
        const plat::Point from = onStage(piece);
        f.touch->begin(from.x, from.y);
        f.touch->move(from.x + 12, from.y);
        drag({from.x + 12, from.y}, {to.x + 12, to.y}, false);
    }
    void drag(plat::Point from, plat::Point to, bool press = true) {
        if (press) f.touch->begin(from.x, from.y);
        for (int i = 1; i <= 5; ++i)
            f.touch->move(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
        f.touch->end(to.x, to.y);
    }
    int piecesOnBoard() const { return f.board->numChildren(); }

    test::PipeFixture f{PipeModes::EDITOR};
    std::vector<std::vector<PipeBaseVCPtr>> grid{8, std::vector<PipeBaseVCPtr>(6)};
    PieceDragger dragger{board()};
    std::shared_ptr<PieceCatalogue> catalogue;
    int drops = 0;
};

TEST_F(PieceDraggerTest, TheCatalogueShowsEveryKindTwoARowAndTheyNeitherTurnNorDrag) {
    ASSERT_EQ(catalogue->pieces().size(), 10u);
    const unsigned types[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 12};
    for (std::size_t k = 0; k < 10; ++k) {
        const PipeBaseVC& piece = *catalogue->pieces()[k];
        EXPECT_EQ(piece.type(), types[k]);
        EXPECT_EQ(piece.x(), k % 2 ? 190 : 60);
        EXPECT_EQ(piece.y(), 60 + 130.0 * static_cast<double>(k / 2));
    }
    // The start piece: on stage at 10 + 0.7 x (60, 320).
    const PipeBaseVC& start = *catalogue->pieces()[4];
    EXPECT_NEAR(onStage(start).x, 52, 1e-9);
    EXPECT_NEAR(onStage(start).y, 234, 1e-9);
    f.tap(start);
    f.run(400);
    EXPECT_EQ(start.currentRotation(), 0u);
    EXPECT_EQ(drops, 1);  // the tap made a piece at the catalogue, deleted at once
    EXPECT_EQ(piecesOnBoard(), 0);
}

TEST_F(PieceDraggerTest, APieceFromTheCatalogueLandsOnTheCellUnderIt) {
    PipeBaseVC& start = *catalogue->pieces()[4];
    // Locked and turned in the catalogue: the piece pulled out is neither.
    start.isLocked = true;
    start.setCurrentRotation(2);
    drag(onStage(start), cellOnStage(2, 3));
    ASSERT_TRUE(grid[2][3]);
    const PipeBaseVC& placed = *grid[2][3];
    EXPECT_EQ(placed.type(), TileTypes::PIPE_START);
    EXPECT_EQ(placed.parent(), f.board.get());
    EXPECT_EQ(placed.x(), 420);
    EXPECT_EQ(placed.y(), 300);
    EXPECT_EQ(placed.currentRotation(), 0u);
    EXPECT_FALSE(placed.isLocked);
    EXPECT_TRUE(placed.isDragActive);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(dragger.dragged(), nullptr);
    EXPECT_EQ(catalogue->pieces()[4]->currentRotation(), 2u);

    // Onto a taken cell: deleted.
    drag(onStage(*catalogue->pieces()[0]), cellOnStage(2, 3));
    EXPECT_EQ(grid[2][3]->type(), TileTypes::PIPE_START);
    EXPECT_EQ(piecesOnBoard(), 1);
    EXPECT_EQ(drops, 2);
}

TEST_F(PieceDraggerTest, ATouchOnACatalogueLockOnlyFlipsIt) {
    PipeBaseVC& bend = *catalogue->pieces()[1];
    ASSERT_TRUE(bend.lockImage());
    const auto& icon = *bend.lockImage();
    const plat::Point lock = icon.localToGlobal({icon.pivotX(), icon.pivotY()});
    drag(lock, cellOnStage(0, 0));
    EXPECT_FALSE(grid[0][0]);
    EXPECT_EQ(drops, 0);
    const bool locked = bend.isLocked;
    f.tap(lock.x, lock.y);
    EXPECT_NE(bend.isLocked, locked);
    EXPECT_EQ(drops, 0);
}

TEST_F(PieceDraggerTest, ABoardPieceMovesToAFreeCellOrIsDeleted) {
    auto bend = put(TileTypes::PIPE_L, 1, 1);
    auto other = put(TileTypes::PIPE_STRAIGHT, 1, 2);
    int started = 0, ended = 0;
    dragger.onBoardDragStarted = [&] { ++started; };
    dragger.onBoardDragEnded = [&] { ++ended; };

    dragPiece(*bend, cellOnStage(5, 4));
    EXPECT_FALSE(grid[1][1]);
    EXPECT_EQ(grid[5][4], bend);
    EXPECT_EQ(bend->x(), 540);
    EXPECT_EQ(bend->y(), 660);
    EXPECT_EQ(bend->currentRotation(), 0u);  // a drag does not turn it
    EXPECT_FALSE(bend->pipeTouchMoveFunction);
    EXPECT_FALSE(bend->pipeTouchEndFunction);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(drops, 1);
    f.run(100);

    // Back onto its own cell: its cell was emptied when the drag began, so it stays.
    const plat::Point home = cellOnStage(5, 4);
    dragPiece(*bend, {home.x + 20, home.y + 20});
    EXPECT_EQ(grid[5][4], bend);
    EXPECT_EQ(bend->x(), 540);
    f.run(100);

    // Onto its neighbour: deleted, the neighbour untouched.
    dragPiece(*bend, cellOnStage(1, 2));
    EXPECT_FALSE(grid[5][4]);
    EXPECT_EQ(grid[1][2], other);
    EXPECT_TRUE(bend->isDisposed());
    EXPECT_EQ(piecesOnBoard(), 1);
    EXPECT_EQ(drops, 3);
}

TEST_F(PieceDraggerTest, TheBoardsRightEdgeIsOffTheBoard) {
    auto bend = put(TileTypes::PIPE_L, 0, 5);
    // x = 720 in board coordinates is column 6.
    dragPiece(*bend, f.board->localToGlobal({720, 60}));
    EXPECT_FALSE(grid[0][5]);
    EXPECT_EQ(piecesOnBoard(), 0);
    EXPECT_EQ(drops, 1);
}

TEST_F(PieceDraggerTest, APieceClearedFromTheBoardMidDragIsNotDropped) {
    const plat::Point from = onStage(*catalogue->pieces()[2]);
    f.touch->begin(from.x, from.y);
    f.touch->move(from.x + 300, from.y);
    ASSERT_TRUE(dragger.dragged());
    f.board->removeChildren(true);  // the board is cleared, as when its screen goes
    f.touch->end(cellOnStage(3, 3).x, cellOnStage(3, 3).y);
    EXPECT_FALSE(grid[3][3]);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(dragger.dragged(), nullptr);
}

TEST_F(PieceDraggerTest, TheCatalogueCanHideWhileTouchedAndADragThatGoesStopsListening) {
    catalogue->removeAllListeners();  // the fixture's drag
    const plat::Point at = onStage(*catalogue->pieces()[2]);
    {
        PieceDragger hiding{board()};
        hiding.listenTo(catalogue, true);
        f.touch->begin(at.x, at.y);
        EXPECT_EQ(catalogue->alpha(), 0);
        ASSERT_TRUE(hiding.dragged());
        f.touch->move(at.x, at.y + 700);
        f.touch->end(at.x, at.y + 700);  // below the board: deleted
        EXPECT_EQ(catalogue->alpha(), 1);
    }
    // Its screen gone first, the catalogue's touches reach nothing.
    drag(at, cellOnStage(3, 3));
    EXPECT_FALSE(grid[3][3]);
    EXPECT_EQ(piecesOnBoard(), 0);
}

}  // namespace
}  // namespace qm
