// One board holding every piece type, empty (top two rows) and filled (bottom two rows), drawn
// headless with the real art and written to build/pipes-board.png, so the art and the views can
// be looked at together. Pixels on each channel must show water only where a fill completed.
#include <gtest/gtest.h>

#include <filesystem>

#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/pipe/view/PipeDoubleLVC.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/resources/model/AssetList.h"
#include "platform/display/Image.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;

struct Cell {
    unsigned code;
    std::vector<int> sides;                  // fills, through these real sides
    std::vector<std::pair<int, int>> water;  // points (tile coordinates, 0..120) on the filled channels
    std::vector<std::pair<int, int>> dry;    // points that stay dry even when filled
};

const std::vector<Cell>& cells() {
    // Points sit 5 px off a channel's middle line, beside the white glint of the water.
    static const std::vector<Cell> c{
        {TileTypes::PIPE_T_CROSS, {L}, {{20, 65}, {100, 65}, {65, 100}}, {{65, 15}}},
        {TileTypes::PIPE_L, {L}, {{15, 65}, {65, 105}}, {{100, 20}}},
        {TileTypes::PIPE_STRAIGHT, {U}, {{65, 20}, {65, 100}}, {{15, 65}}},
        {TileTypes::PIPE_DEAD_END, {R}, {{100, 65}}, {{15, 65}}},
        {TileTypes::PIPE_START, {U}, {{65, 100}}, {}},
        {TileTypes::PIPE_FINISH, {U}, {{65, 15}}, {}},
        {TileTypes::PIPE_DOUBLE_STRAIGHT, {L, U}, {{15, 65}, {105, 65}, {65, 15}, {65, 105}}, {}},
        {TileTypes::PIPE_DOUBLE_L, {L, R}, {{15, 65}, {65, 15}, {105, 65}, {65, 105}}, {}},
        {TileTypes::PIPE_FOUR_WAY, {U}, {{65, 15}, {65, 105}, {15, 65}, {105, 65}}, {}},
        {TileTypes::PIPE_LEVEL, {L}, {{12, 65}, {108, 65}}, {}},
        {TileTypes::PIPE_WORLD_UNLOCK, {L}, {{30, 70}, {90, 70}}, {}},
        {TileTypes::PIPE_COINED, {U}, {{65, 12}}, {}},
    };
    return c;
}

// Fills in the water of fill clips (blue) and of the gate's bottle (cyan); not the slate of dry
// pipes, the grey of their walls, the white of glints and labels or the green of the tiles.
bool isWater(std::uint32_t rgba) {
    const int r = (rgba >> 24) & 0xff, g = (rgba >> 16) & 0xff, b = (rgba >> 8) & 0xff;
    return b > 170 && r < 110 && b >= g;
}

// A piece with the data its board sets before it goes on the display.
std::shared_ptr<PipeBaseVC> make(unsigned code, int row, int column) {
    auto p = newPiece(code);
    p->rowIndex = row;
    p->columnIndex = column;
    p->setPosition(column * 120 + 60, row * 120 + 120);
    if (auto* level = dynamic_cast<PipeLevelVC*>(p.get())) level->addLevelInfo(0, 11);
    if (auto* gate = dynamic_cast<PipeWorldUnlockVC*>(p.get())) {
        gate->totalStar = 60;
        gate->worldId = 1;
    }
    return p;
}

}  // namespace

TEST(PipeBoardRender, EveryPieceEmptyAndFilledShowsWaterExactlyWhereItWasFilled) {
    PipeFixture f;
    GameConfig::pipeAnimFPS = 40;
    plat::testing::Harness h(plat::testing::Harness::Options{720, 600, 720});
    ASSERT_TRUE(h.ok());
    testsupport::registerGameFonts();
    plat::Stage& stage = h.stage();
    stage.setColor(0x1b2838);

    auto tile = f.assets->getTexture(AssetList::WORLD_1_TILE);
    std::vector<std::shared_ptr<PipeBaseVC>> pieces;
    for (int filled = 0; filled < 2; ++filled) {
        for (std::size_t i = 0; i < cells().size(); ++i) {
            const Cell& c = cells()[i];
            const int row = filled * 2 + static_cast<int>(i) / 6, column = static_cast<int>(i) % 6;
            auto ground = std::make_shared<plat::Image>(tile);
            ground->setPosition(column * 120, row * 120 + 60);
            stage.addChild(ground);

            auto p = make(c.code, row, column);
            p->initialize(*f.assets);
            if (auto* gate = dynamic_cast<PipeWorldUnlockVC*>(p.get())) gate->updateStarAndCoin(45, 80);
            if (auto* coin = dynamic_cast<PipeCoinedVC*>(p.get())) coin->addPrize(PipeCoinedVC::COIN);
            stage.addChild(p);
            // The level node and the gate cannot be drained: their empty row is left unfilled. The
            // others are filled and drained again, so their clips stand on frame 0, which must
            // show no water.
            const bool drainable = c.code != TileTypes::PIPE_LEVEL && c.code != TileTypes::PIPE_WORLD_UNLOCK;
            if (filled || drainable)
                for (int side : c.sides) p->playForward(side, true);
            if (!filled && drainable)
                for (int side : c.sides) p->emptyPipe(side);
            pieces.push_back(p);
        }
    }
    h.advance(1500);  // the steam of the drains has gone
    const std::string path = (std::filesystem::path(QM_APP_DIR).parent_path() / "pipes-board.png").string();
    ASSERT_TRUE(h.capturePNG(path));

    for (int filled = 0; filled < 2; ++filled) {
        for (std::size_t i = 0; i < cells().size(); ++i) {
            const Cell& c = cells()[i];
            const int row = filled * 2 + static_cast<int>(i) / 6, column = static_cast<int>(i) % 6;
            const double x0 = column * 120, y0 = row * 120 + 60;
            for (auto [x, y] : c.water) {
                std::uint32_t px = h.pixelAtStage(x0 + x, y0 + y);
                EXPECT_EQ(isWater(px), filled == 1) << "code " << c.code << (filled ? " filled" : " empty")
                                                    << " at " << x << "," << y << " rgba " << std::hex << px;
            }
            for (auto [x, y] : c.dry)
                EXPECT_FALSE(isWater(h.pixelAtStage(x0 + x, y0 + y)))
                    << "code " << c.code << " at " << x << "," << y;
        }
    }
}
