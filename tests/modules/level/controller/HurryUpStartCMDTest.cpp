#include <gtest/gtest.h>

#include "modules/level/controller/events/HurryUpEvent.h"
#include "modules/level/core/PathFinder.h"
#include "support/EngineHarness.h"

namespace qm {
namespace {

using Strings = std::vector<std::string>;

struct HurryUpStart : ::testing::Test, test::EngineFixture {
    PathFinder graph;
    std::shared_ptr<LevelDataVO> board;

    void build(const Strings& rows, const std::vector<std::pair<int, int>>& filled) {
        board = test::boardFromText(rows);
        graph.Initialize(board->rowCount, board->columnCount);
        graph.updateNodes(*board);
        graph.createSearchQueue();
        for (auto [r, c] : filled) graph.GetNodeAt(r, c)->tileData->filledDirections.fill(true);
    }
    Strings raise(std::vector<PathNode*> nodes) {
        recorder->clear();
        auto data = std::make_shared<HurryUpEventDataVO>();
        data->nodes = std::move(nodes);
        HurryUpEvent start(HurryUpEvent::START, data);
        context.dispatch(start);
        return recorder->events({"PipeEvent", "PowerupEvent", "BusterEvent"});
    }
};

TEST_F(HurryUpStart, EachFrontPieceGlowsOnceAndASharedDryNeighbourWigglesOnce) {
    // (2,0) and (2,2) both hold water next to the dry four-way between them.
    build({". S0 .", "L3 T2 L0", "L2 X0 L1", ". F0 ."}, {{0, 1}, {1, 1}, {1, 0}, {1, 2}, {2, 0}, {2, 2}});
    std::vector<PathNode*> front = graph.getNextAvailableNodes();
    ASSERT_EQ(front.size(), 2u);
    front.push_back(front[0]);  // listed twice
    EXPECT_EQ(raise(front), (Strings{"PipeEvent_StartHurry(2,0)", "PipeEvent_StartWiggle(2,1)",
                                     "PipeEvent_StartHurry(2,2)", "BusterEvent_playAnim(sad)"}));
}

TEST_F(HurryUpStart, DeadEndsFinishesAndWetPiecesNeverWiggle) {
    build({". S0 .", "D0 T2 F3", ". . ."}, {{0, 1}, {1, 1}});
    EXPECT_TRUE(graph.getNextAvailableNodes().empty());
    PathNode* t = graph.GetNodeAt(1, 1);
    PathNode* start = graph.GetNodeAt(0, 1);
    // The start's only link is the T, which holds water.
    EXPECT_EQ(raise({t, start}), (Strings{"PipeEvent_StartHurry(1,1)", "PipeEvent_StartHurry(0,1)",
                                          "BusterEvent_playAnim(sad)"}));
}

TEST_F(HurryUpStart, AnEmptyFrontWarnsThePowerUpBarInstead) {
    EXPECT_EQ(raise({}), (Strings{"PowerupEvent_Warn(-1)"}));
}

}  // namespace
}  // namespace qm
