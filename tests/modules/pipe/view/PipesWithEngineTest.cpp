// The real pieces on a board, driven by the real engine through the bus, as the play screen
// runs a level: the water must reach the finish and the level must end.
#include <gtest/gtest.h>

#include "modules/level/controller/BootstrapLevel.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/loader/ConfigDataLoader.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "platform/core/Log.h"
#include "support/BoardText.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

struct PipesWithEngine : ::testing::Test {
    PipeFixture f;
    std::shared_ptr<LevelDataVO> level;
    std::vector<std::vector<std::shared_ptr<PipeBaseVC>>> cells;
    std::vector<std::uint32_t> finishes;

    void SetUp() override {
        plat::Log::setEcho(false);
        ConfigDataLoader::instance().reset();
        f.context.commandMap().execute<BootstrapLevel>();
        f.context.commandMap().execute<BootstrapPowerUp>();
        f.context.eventDispatcher().on<GameEngineEvent>(
            GameEngineEvent::LEVEL_COMPLETED, plat::ListenerKey::named(this, "done"),
            [this](GameEngineEvent& e) {
                finishes.push_back(e.levelFinishData() ? e.levelFinishData()->finishType : 99);
            });
        // The play screen: a finished turn is a move and a fresh snapshot.
        f.context.eventDispatcher().addEventListener(PipeEvent::PIPE_ROTATE_COMPLETED,
                                                     plat::ListenerKey::named(this, "turn"),
                                                     [this](plat::Event&) { sendSnapshot(); });
    }
    void TearDown() override { plat::Log::setEcho(true); }

    std::shared_ptr<LevelDataVO> snapshot() const {
        auto s = std::make_shared<LevelDataVO>();
        s->rowCount = level->rowCount;
        s->columnCount = level->columnCount;
        s->totalTime = level->totalTime;
        s->totalPoint = level->totalPoint;
        for (std::size_t r = 0; r < cells.size(); ++r) {
            LevelDataVO::TileRow row;
            for (std::size_t c = 0; c < cells[r].size(); ++c) {
                auto t = std::make_shared<TileDataVO>();
                t->rowIndex = static_cast<std::int32_t>(r);
                t->columnIndex = static_cast<std::int32_t>(c);
                const auto& v = cells[r][c];
                t->type = v ? v->type() : TileTypes::BLANK;
                if (v) {
                    t->rotationMultiplier = v->currentRotation();
                    t->isLocked = v->isLocked;
                    t->filledDirections = v->filledDirections;
                }
                row.push_back(t);
            }
            s->tileDatas.push_back(std::move(row));
        }
        return s;
    }
    void sendSnapshot() {
        GameEngineEvent update(GameEngineEvent::UPDATE_LEVEL_DATA, snapshot());
        f.dispatch(update);
    }
    // The play screen's level start, in its order.
    void start(const std::vector<std::string>& rows, unsigned totalTime = 90) {
        level = boardFromText(rows, totalTime);
        GameConfig::pipeAnimFPS = 40;
        cells.assign(level->rowCount, {});
        for (auto& row : level->tileDatas) {
            for (auto& tile : row) {
                auto v = newPiece(tile->type);
                cells[tile->rowIndex].push_back(v);
                if (!v) continue;
                v->rowIndex = tile->rowIndex;
                v->columnIndex = tile->columnIndex;
                v->setPosition(tile->columnIndex * 120 + 60, tile->rowIndex * 120 + 60);
                v->setCurrentRotation(tile->rotationMultiplier);
                v->isLocked = tile->isLocked;
                v->isDragActive = true;
                f.board->addChild(v);
            }
        }
        GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, level);
        f.dispatch(init);
        GameEngineTimerEvent timer(GameEngineTimerEvent::START_TIMER);
        f.dispatch(timer);
        sendSnapshot();
        PipeEvent reward(PipeEvent::ADD_REWARD, -1, -1, -1);
        f.dispatch(reward);
        PipeEvent anim(PipeEvent::LEVEL_START_ANIM, -1, -1, -1);
        f.dispatch(anim);
    }
    PipeBaseVC& at(int r, int c) { return *cells[r][c]; }
    bool full(int r, int c) {
        for (bool b : at(r, c).filledDirections)
            if (b) return true;
        return false;
    }
};

// Start at the top, down through a double straight, a bend to the right, a T that splits into a
// coin pipe and a four-way, which feeds a dead end, a double L and the finish.
const std::vector<std::string> SOLVED{
    "S0 .  .  .", "H0 .  .  .", "L2 T0 C3 .", "D0 X0 J0 .", ".  F0 .  .",
};

}  // namespace

TEST_F(PipesWithEngine, WaterRunsThroughEveryKindOfPieceToTheFinishAndTheLevelSucceeds) {
    start(SOLVED);
    for (int i = 0; i < 120 && finishes.empty(); ++i) f.run(500);
    EXPECT_EQ(finishes, (std::vector<std::uint32_t>{LevelFinishTypes::SUCCESSFUL}));
    for (auto [r, c] : std::vector<std::pair<int, int>>{
             {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}, {4, 1}})
        EXPECT_TRUE(full(r, c)) << r << "," << c;
    // The double straight holds water in its vertical channel only, the double L in the entered one.
    EXPECT_EQ(at(1, 0).filledDirections, (FilledFlags{false, false, true, true}));
    EXPECT_EQ(at(3, 2).filledDirections, (FilledFlags{true, false, true, false}));
}

TEST_F(PipesWithEngine, TapsOnAMisturnedPieceFixTheBoardAndAPieceWithWaterNoLongerTurns) {
    auto rows = SOLVED;
    rows[2] = "L2 T3 C3 .";  // takes no water from the bend
    f.record(GameEngineEvent::END_NODE_FINDED);
    start(rows);
    f.run(1500);
    EXPECT_EQ(f.count(GameEngineEvent::END_NODE_FINDED), 0u);
    f.tap(at(2, 1));
    f.run(300);
    EXPECT_EQ(f.count(GameEngineEvent::END_NODE_FINDED), 1u);
    EXPECT_EQ(at(2, 1).currentRotation(), 0u);
    for (int i = 0; i < 120 && finishes.empty(); ++i) f.run(500);
    EXPECT_EQ(finishes, (std::vector<std::uint32_t>{LevelFinishTypes::SUCCESSFUL}));
    f.tap(at(1, 0));
    f.run(300);
    EXPECT_EQ(at(1, 0).currentRotation(), 0u);
}

TEST_F(PipesWithEngine, ABoardThatNeverReachesTheFinishFailsAndThrowsOffTheWarnedPieces) {
    start({"S0 .", "I1 .", "F0 ."});
    for (int i = 0; i < 400 && finishes.empty(); ++i) f.run(500);
    EXPECT_EQ(finishes, (std::vector<std::uint32_t>{LevelFinishTypes::FAILED}));
    // The start held the water front: it was warned and is thrown off; the dry pieces stay.
    f.run(3100);
    EXPECT_GT(at(0, 0).pipe().y(), 500);
    EXPECT_DOUBLE_EQ(at(1, 0).pipe().y(), 0);
}

TEST_F(PipesWithEngine, ARushFailureThrowsOffThePiecesOfTheLastFilledStep) {
    // The clock runs out while the water still flows, so no piece was ever warned; the rush water
    // then sticks at the crossways piece.
    f.record(PipeEvent::EXPLODE);
    start({"S0 .", "I0 .", "I0 .", "I1 .", "F0 ."}, 5);
    for (int i = 0; i < 400 && finishes.empty(); ++i) f.run(100);
    ASSERT_EQ(finishes, (std::vector<std::uint32_t>{LevelFinishTypes::FAILED}));
    EXPECT_EQ(f.count(PipeEvent::EXPLODE), 1u);
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(at(r, 0).isHurryEffectActive()) << r;
    f.run(3100);
    // Only (2,0), the last filled step, reacted to its notice and flew off.
    EXPECT_GT(at(2, 0).pipe().y(), 500);
    for (int r : {0, 1, 3, 4}) EXPECT_DOUBLE_EQ(at(r, 0).pipe().y(), 0) << r;
}
