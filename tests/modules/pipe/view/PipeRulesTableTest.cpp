// The pieces' fill clips and the flow graph's connection rules must agree for every tile code,
// rotation and real side: a side the graph sends water through must start a fill in the piece,
// or the engine waits for a report that never comes.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

#include "modules/level/core/PathFinder.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;

// The clip a piece plays for water entering by each local side ("" for no clip).
const std::map<unsigned, std::map<int, std::string>>& clipTable() {
    static const std::map<unsigned, std::map<int, std::string>> t{
        {TileTypes::PIPE_T_CROSS, {{L, "t-l"}, {R, "t-r"}, {D, "t-d"}}},
        {TileTypes::PIPE_L, {{L, "l-l"}, {D, "l-d"}}},
        {TileTypes::PIPE_STRAIGHT, {{U, "s-u"}, {D, "s-d"}}},
        {TileTypes::PIPE_DEAD_END, {{R, "de-r"}}},
        {TileTypes::PIPE_START, {{L, "st-g"}, {R, "st-g"}, {U, "st-g"}, {D, "st-g"}}},
        {TileTypes::PIPE_FINISH, {{U, "f-g"}}},
        {TileTypes::PIPE_DOUBLE_STRAIGHT, {{L, "sb-l"}, {R, "sb-r"}, {U, "s-u"}, {D, "s-d"}}},
        {TileTypes::PIPE_DOUBLE_L, {{L, "dl-l"}, {R, "dl-r"}, {U, "dl-u"}, {D, "dl-d"}}},
        {TileTypes::PIPE_FOUR_WAY, {{L, "4w-l"}, {R, "4w-r"}, {U, "4w-u"}, {D, "4w-d"}}},
        {TileTypes::PIPE_COINED, {{U, "co_u"}}},
    };
    return t;
}

bool namedAfter(const std::string& frame, const std::string& prefix) {
    return frame.size() > prefix.size() && frame.compare(0, prefix.size(), prefix) == 0 &&
           std::isdigit(static_cast<unsigned char>(frame[prefix.size()]));
}

}  // namespace

TEST(PipeRulesTable, FillClipsAgreeWithTheFlowGraphForEveryCodeRotationAndSide) {
    PipeFixture f;
    for (const auto& [code, clips] : clipTable()) {
        for (unsigned rotation = 0; rotation < 4; ++rotation) {
            PathFinder graph;
            graph.Initialize(1, 1);
            auto tile = std::make_shared<TileDataVO>();
            tile->type = code;
            tile->rotationMultiplier = rotation;
            PathNode* node = graph.createNodeByType(tile, 0, 0);
            ASSERT_NE(node, nullptr) << code;
            for (int side = 0; side < 4; ++side) {
                SCOPED_TRACE("code " + std::to_string(code) + " rotation " + std::to_string(rotation) +
                             " real side " + std::to_string(side));
                auto piece = newPiece(code);
                piece->setCurrentRotation(rotation);
                piece->initialize(*f.assets);
                int reported = -1;
                piece->addEventListener(
                    PipeBaseVC::PIPE_FILLED, plat::ListenerKey::named(&reported, "r"),
                    [&](plat::Event& e) { reported = static_cast<PipeFilledEvent&>(e).dir(); });
                piece->playForward(side, true);

                const int local = Directions::realToLocal(side, rotation);
                auto expected = clips.find(local);
                const bool viewTakes = expected != clips.end();
                EXPECT_EQ(reported != -1, viewTakes);
                // The graph never asks for a side the piece ignores; only the start takes more
                // than its rule (water only ever enters it through its local UP side).
                if (node->hasConnectionFrom(side)) {
                    EXPECT_TRUE(viewTakes);
                }
                if (code != TileTypes::PIPE_START) {
                    EXPECT_EQ(viewTakes, node->hasConnectionFrom(side));
                }
                if (!viewTakes) {
                    EXPECT_EQ(piece->filledDirections, (FilledFlags{false, false, false, false}));
                    continue;
                }
                EXPECT_EQ(reported, side);
                // The clip on top of the water is the one of the local entry side, on its last frame.
                auto top = std::dynamic_pointer_cast<plat::MovieClip>(
                    piece->waterLayer().getChildAt(piece->waterLayer().numChildren() - 1));
                ASSERT_TRUE(top);
                EXPECT_TRUE(namedAfter(top->frames().front()->name(), expected->second))
                    << top->frames().front()->name() << " for " << expected->second;
                EXPECT_EQ(top->currentFrame(), top->numFrames() - 1);

                // Water stands where the graph says it goes: a double piece on the entered
                // channel (the entry and its output), every other piece on every side.
                FilledFlags want{true, true, true, true};
                if (TileTypes::isDouble(code)) {
                    want = {false, false, false, false};
                    want[side] = true;
                    for (int out : node->possibleOutputDirections(side)) want[out] = true;
                }
                EXPECT_EQ(piece->filledDirections, want);
            }
        }
    }
}
