#include "modules/level/core/PathFinder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/BoardText.h"

namespace qm {
namespace {

using test::boardFromText;

const char kSideLetter[] = {'L', 'R', 'U', 'D'};

// The game's debug output, as the engine gives it to its graph.
PathFinder::DebugOutput toLog() {
    return [](const std::string& line) { plat::Log::line(line); };
}

// "step:(row,col)sides ..." for every step of the last search, e.g. "0:(0,0)U 1:(1,0)U".
std::string describeSteps(const PathFinder& graph) {
    const StepList* steps = graph.getNodesByStep();
    if (!steps) return "<none>";
    std::string out;
    for (std::size_t s = 0; s < steps->size(); ++s) {
        if (!out.empty()) out += " | ";
        out += std::to_string(s) + ":";
        bool first = true;
        for (PathNode* node : (*steps)[s]) {
            if (!first) out += " ";
            first = false;
            out += "(" + std::to_string(node->row()) + "," + std::to_string(node->column()) + ")";
            for (int side : node->inputDirByStepValue(static_cast<int>(s))) out += kSideLetter[side];
        }
    }
    return out;
}

struct Search {
    PathFinder graph;
    std::shared_ptr<LevelDataVO> level;
    explicit Search(const std::vector<std::string>& rows) : level(boardFromText(rows)) {
        plat::Log::setEcho(false);
        graph.Initialize(level->rowCount, level->columnCount);
        graph.updateNodes(*level);
        graph.createSearchQueue();
        plat::Log::setEcho(true);
    }
};

struct BoardCase {
    const char* name;
    std::vector<std::string> rows;
    std::string steps;
    bool finishFound;
};

class FlowGraphBoards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(FlowGraphBoards, StepsEntrySidesAndFinish) {
    const BoardCase& c = GetParam();
    Search s(c.rows);
    EXPECT_EQ(describeSteps(s.graph), c.steps);
    EXPECT_EQ(s.graph.endNodeFound, c.finishFound);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FlowGraphBoards,
    ::testing::Values(
        BoardCase{"straight_line", {"S0", "I0", "F0"}, "0:(0,0)U | 1:(1,0)U | 2:(2,0)U", true},
        // The start turned twice is entered from below and sends the water up.
        BoardCase{"start_rotated", {"F2", "I0", "S2"}, "0:(2,0)D | 1:(1,0)D | 2:(0,0)D", true},
        BoardCase{"start_rotation_1_sends_left", {"F1 S1"}, "0:(0,1)R | 1:(0,0)R", true},
        // Entering the finish from above while its local UP faces right: not reached.
        BoardCase{"finish_wrong_side", {"S0", "F1"}, "0:(0,0)U", false},
        BoardCase{"straight_across_the_start", {"S0 F0", "I1 ."}, "0:(0,0)U", false},
        BoardCase{"piece_behind_finish",
                  {"S0", "F0", "I0", "D3"},
                  "0:(0,0)U | 1:(1,0)U | 2:(2,0)U | 3:(3,0)U",
                  true},
        BoardCase{"t_cross_entered_by_local_up", {"S0", "T0", "F0"}, "0:(0,0)U", false},
        BoardCase{"four_way_passes_three_sides",
                  {". S0 .", "I1 X0 I1", "F0 I0 ."},
                  "0:(0,1)U | 1:(1,1)U | 2:(1,0)R (1,2)L (2,1)U",
                  false},
        // Reached at one step from two sides: one entry list of two sides.
        BoardCase{"two_entry_sides_in_one_step",
                  {". S0 .", "L3 T2 L0", "L2 X0 L1", ". F0 ."},
                  "0:(0,1)U | 1:(1,1)U | 2:(1,2)L (1,0)R | 3:(2,2)U (2,0)U | 4:(2,1)RL | 5:(3,1)U",
                  true},
        // The double straight carries the water down its vertical channel at step 1 and comes back
        // through its horizontal channel at step 5.
        BoardCase{"double_reached_at_two_steps",
                  {"S0 . F0", "H0 L0 .", "L2 L1 ."},
                  "0:(0,0)U | 1:(1,0)U | 2:(2,0)U | 3:(2,1)L | 4:(1,1)D | 5:(1,0)R",
                  false},
        BoardCase{
            "double_l_channels", {"S0 . .", "J1 I1 F3"}, "0:(0,0)U | 1:(1,0)U | 2:(1,1)L | 3:(1,2)L", true},
        // With two starts the later one in row-major order is searched from.
        BoardCase{"two_starts", {"S0 S0", "F0 I0"}, "0:(0,1)U | 1:(1,1)U", false},
        BoardCase{"dead_end_and_coin_take_water",
                  {". S0 F0", "D0 T2 C3"},
                  "0:(0,1)U | 1:(1,1)U | 2:(1,2)L (1,0)R",
                  false}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });

TEST(FlowGraph, NoStartOrNoFinishIsNotSearched) {
    for (auto rows : std::vector<std::vector<std::string>>{{"I0", "F0"}, {"S0", "I0"}}) {
        Search s(rows);
        EXPECT_EQ(s.graph.getNodesByStep(), nullptr);
        EXPECT_FALSE(s.graph.endNodeFound);
    }
}

TEST(FlowGraph, LinksParentsAndStepsOfTheSearch) {
    Search s({"S0 F0", "I1 ."});
    PathNode* start = s.graph.GetNodeAt(0, 0);
    PathNode* across = s.graph.GetNodeAt(1, 0);
    ASSERT_TRUE(start && across);
    EXPECT_TRUE(s.graph.isStartNode(start));
    // The start's link on its output side points at the piece even though it takes no water.
    EXPECT_EQ(start->Bottom(), across);
    EXPECT_EQ(across->parentNodesByDir[Directions::UP], nullptr);

    Search line({"S0", "I0", "F0"});
    PathNode* mid = line.graph.GetNodeAt(1, 0);
    EXPECT_EQ(mid->parentNodesByDir[Directions::UP], line.graph.GetNodeAt(0, 0));
    EXPECT_EQ(mid->stepByInputDir[Directions::UP], 1);
    EXPECT_EQ(mid->stepByInputDir[Directions::DOWN], PathNode::NO_STEP);
    EXPECT_TRUE(line.graph.isEndNode(line.graph.GetNodeAt(2, 0)));
    EXPECT_EQ(line.graph.GetNodeAt(3, 0), nullptr);
    EXPECT_EQ(line.graph.GetNodeAt(-1, 0), nullptr);
    EXPECT_EQ(line.graph.GetNodeAt(0, 1), nullptr);
}

TEST(FlowGraph, DoubleNodeStandsAtBothStepsWithOneSideEach) {
    Search s({"S0 . F0", "H0 L0 .", "L2 L1 ."});
    PathNode* dbl = s.graph.GetNodeAt(1, 0);
    ASSERT_NE(dbl, nullptr);
    EXPECT_EQ(std::vector<int>(dbl->participatedSteps().begin(), dbl->participatedSteps().end()),
              (std::vector<int>{1, 5}));
    EXPECT_EQ(dbl->inputDirByStepValue(1).size(), 1);
    EXPECT_EQ(dbl->inputDirByStepValue(5).size(), 1);
    // The expansion list holds it once per channel.
    int expansions = 0;
    for (PathNode* n : s.graph.expansionList()) expansions += n == dbl;
    EXPECT_EQ(expansions, 2);
}

TEST(FlowGraph, WaterFrontListsAFilledTCrossOncePerDrySide) {
    Search s({". S0 .", "I1 T2 I1", "F0 . ."});
    for (auto pos : {std::pair{0, 1}, std::pair{1, 1}})
        s.graph.GetNodeAt(pos.first, pos.second)->tileData->filledDirections.fill(true);
    std::vector<PathNode*> front = s.graph.getNextAvailableNodes();
    PathNode* t = s.graph.GetNodeAt(1, 1);
    ASSERT_EQ(front.size(), 2u);
    EXPECT_EQ(front[0], t);
    EXPECT_EQ(front[1], t);

    // A filled neighbour, a dead end or the finish beyond a filled side do not count.
    Search blocked({". S0 .", "D1 T2 F3", ". . ."});
    for (auto pos : {std::pair{0, 1}, std::pair{1, 1}})
        blocked.graph.GetNodeAt(pos.first, pos.second)->tileData->filledDirections.fill(true);
    EXPECT_TRUE(blocked.graph.getNextAvailableNodes().empty());
}

TEST(FlowGraph, RebuildMakesFreshNodesAndAnEmptiedCellKeepsItsOldNode) {
    auto level = boardFromText({"S0", "I0", "F0"});
    PathFinder graph(toLog());
    plat::Log::Capture log;
    plat::Log::setEcho(false);
    graph.Initialize(3, 1);
    graph.updateNodes(*level);
    graph.createSearchQueue();
    ASSERT_TRUE(graph.endNodeFound);
    auto oldTile = graph.GetNodeAt(1, 0)->tileData;

    auto second = boardFromText({"S0", ".", "F0"});
    graph.updateNodes(*second);
    graph.createSearchQueue();
    plat::Log::setEcho(true);
    // The blank cell keeps the node of the first build, with its old tile and visited sides, so
    // the second search does not pass through it again.
    ASSERT_NE(graph.GetNodeAt(1, 0), nullptr);
    EXPECT_EQ(graph.GetNodeAt(1, 0)->tileData, oldTile);
    EXPECT_FALSE(graph.endNodeFound);
    EXPECT_EQ(describeSteps(graph), "0:(0,0)U");
    // Each build prints one preview line per row; the kept node still shows as a node.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"#", "#", "#", "#", "#", "#"}));
    PathFinder fresh(toLog());
    fresh.Initialize(3, 1);
    plat::Log::Capture freshLog;
    plat::Log::setEcho(false);
    fresh.updateNodes(*second);
    plat::Log::setEcho(true);
    EXPECT_EQ(freshLog.lines(), (std::vector<std::string>{"#", "o", "#"}));
}

// The core writes nowhere by itself: without an output its previews go nowhere.
TEST(FlowGraph, PreviewsGoOnlyToTheOutputGiven) {
    auto level = boardFromText({"S0 .", "F0 I1"});
    std::vector<std::string> lines;
    PathFinder graph([&](const std::string& line) { lines.push_back(line); });
    PathFinder silent;
    plat::Log::Capture log;
    for (PathFinder* g : {&graph, &silent}) {
        g->Initialize(2, 2);
        g->updateNodes(*level);
        g->printTileInfos();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"#o", "##", "(0, 0) PathNodeStart no connection! no connection! "
                                                           "no connection! no connection!",
                                               "(1, 0) PathNodeFinish no connection! no connection! no connection! "
                                               "no connection!",
                                               "(1, 1) PathNodeStraight no connection! no connection! no connection! "
                                               "no connection!"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST(FlowGraph, TilesOutsideTheGridAreIgnored) {
    auto level = boardFromText({"S0 I0", "F0 I0"});
    PathFinder graph;
    graph.Initialize(1, 1);
    plat::Log::setEcho(false);
    graph.updateNodes(*level);
    graph.createSearchQueue();
    plat::Log::setEcho(true);
    EXPECT_NE(graph.GetNodeAt(0, 0), nullptr);
    EXPECT_EQ(graph.GetNodeAt(1, 0), nullptr);
    EXPECT_EQ(graph.getNodesByStep(), nullptr);  // the finish lies outside the grid
}

// Connections of every node kind, unrotated, in local sides, written from the pieces' drawings.
struct KindRules {
    unsigned code;
    std::map<int, std::vector<int>> rules;
};

int turnClockwise(int side, int quarterTurns) {
    static const int next[] = {Directions::UP, Directions::DOWN, Directions::RIGHT,
                               Directions::LEFT};  // L->U, R->D, U->R, D->L
    for (int i = 0; i < quarterTurns; ++i) side = next[side];
    return side;
}

TEST(FlowGraph, EveryKindRotationAndSideFollowsTheTurnedDrawing) {
    using D = Directions;
    const std::vector<KindRules> kinds = {
        {TileTypes::PIPE_T_CROSS,
         {{D::LEFT, {D::DOWN, D::RIGHT}}, {D::RIGHT, {D::DOWN, D::LEFT}}, {D::DOWN, {D::LEFT, D::RIGHT}}}},
        {TileTypes::PIPE_L, {{D::LEFT, {D::DOWN}}, {D::DOWN, {D::LEFT}}}},
        {TileTypes::PIPE_STRAIGHT, {{D::UP, {D::DOWN}}, {D::DOWN, {D::UP}}}},
        {TileTypes::PIPE_DEAD_END, {{D::RIGHT, {}}}},
        {TileTypes::PIPE_START, {{D::UP, {D::DOWN}}}},
        {TileTypes::PIPE_FINISH, {{D::UP, {D::DOWN}}}},
        {TileTypes::PIPE_DOUBLE_STRAIGHT,
         {{D::LEFT, {D::RIGHT}}, {D::RIGHT, {D::LEFT}}, {D::UP, {D::DOWN}}, {D::DOWN, {D::UP}}}},
        {TileTypes::PIPE_DOUBLE_L,
         {{D::LEFT, {D::UP}}, {D::UP, {D::LEFT}}, {D::RIGHT, {D::DOWN}}, {D::DOWN, {D::RIGHT}}}},
        {TileTypes::PIPE_FOUR_WAY,
         {{D::LEFT, {D::DOWN, D::RIGHT, D::UP}},
          {D::RIGHT, {D::DOWN, D::LEFT, D::UP}},
          {D::DOWN, {D::LEFT, D::RIGHT, D::UP}},
          {D::UP, {D::LEFT, D::RIGHT, D::DOWN}}}},
        {TileTypes::PIPE_COINED, {{D::UP, {}}}},
    };
    PathFinder graph;
    graph.Initialize(1, 1);
    for (const KindRules& kind : kinds) {
        for (unsigned rotation = 0; rotation < 4; ++rotation) {
            auto tile = std::make_shared<TileDataVO>();
            tile->type = kind.code;
            tile->rotationMultiplier = rotation;
            PathNode* node = graph.createNodeByType(tile, 0, 0);
            ASSERT_NE(node, nullptr) << kind.code;
            std::map<int, std::vector<int>> realRules;
            for (const auto& [local, outs] : kind.rules) {
                std::vector<int> realOuts;
                for (int o : outs) realOuts.push_back(turnClockwise(o, static_cast<int>(rotation)));
                realRules[turnClockwise(local, static_cast<int>(rotation))] = realOuts;
            }
            for (int side = 0; side < 4; ++side) {
                SCOPED_TRACE("code " + std::to_string(kind.code) + " rotation " + std::to_string(rotation) +
                             " side " + std::to_string(side));
                auto it = realRules.find(side);
                EXPECT_EQ(node->hasConnectionFrom(side), it != realRules.end());
                SideList outs = node->possibleOutputDirections(side);
                std::vector<int> got(outs.begin(), outs.end());
                EXPECT_EQ(got, it == realRules.end() ? std::vector<int>{} : it->second);
            }
        }
    }
    // Codes without a node kind make none.
    for (unsigned code : {TileTypes::BLANK, TileTypes::PIPE_LEVEL, TileTypes::PIPE_WORLD_UNLOCK, 13u}) {
        auto tile = std::make_shared<TileDataVO>();
        tile->type = code;
        PathFinder fresh;
        fresh.Initialize(1, 1);
        EXPECT_EQ(fresh.createNodeByType(tile, 0, 0), nullptr) << code;
    }
}

TEST(FlowGraph, DoubleKindsVisitAndEmptyOneChannel) {
    struct Case {
        unsigned code;
        unsigned rotation;
        int entry;
        std::set<int> channel;
    };
    using D = Directions;
    const Case cases[] = {
        {TileTypes::PIPE_DOUBLE_STRAIGHT, 0, D::LEFT, {D::LEFT, D::RIGHT}},
        {TileTypes::PIPE_DOUBLE_STRAIGHT, 1, D::LEFT, {D::LEFT, D::RIGHT}},  // local DOWN/UP channel
        {TileTypes::PIPE_DOUBLE_STRAIGHT, 1, D::UP, {D::UP, D::DOWN}},
        {TileTypes::PIPE_DOUBLE_L, 0, D::UP, {D::LEFT, D::UP}},
        {TileTypes::PIPE_DOUBLE_L, 1, D::UP, {D::UP, D::RIGHT}},   // local LEFT->UP, local UP->RIGHT
        {TileTypes::PIPE_DOUBLE_L, 2, D::LEFT, {D::LEFT, D::UP}},  // local RIGHT->LEFT, local DOWN->UP
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " rotation " + std::to_string(c.rotation));
        PathFinder graph;
        graph.Initialize(1, 1);
        auto tile = std::make_shared<TileDataVO>();
        tile->type = c.code;
        tile->rotationMultiplier = c.rotation;
        tile->filledDirections.fill(true);
        PathNode* node = graph.createNodeByType(tile, 0, 0);
        node->markVisitedPathDirections(c.entry);
        node->emptyConnectionsByDirection(c.entry);
        for (int side = 0; side < 4; ++side) {
            const bool inChannel = c.channel.count(side) != 0;
            EXPECT_EQ(node->visitedPathDirections[side], inChannel) << side;
            EXPECT_EQ(tile->filledDirections[side], !inChannel) << side;
        }
    }
    // A single-channel kind visits and empties all four sides.
    PathFinder graph;
    graph.Initialize(1, 1);
    auto tile = std::make_shared<TileDataVO>();
    tile->type = TileTypes::PIPE_L;
    tile->filledDirections.fill(true);
    PathNode* node = graph.createNodeByType(tile, 0, 0);
    node->markVisitedPathDirections(Directions::LEFT);
    node->emptyConnectionsByDirection(Directions::LEFT);
    EXPECT_TRUE(node->areAllPathsVisited());
    EXPECT_FALSE(node->isAnyConnectionFilled());
}

}  // namespace
}  // namespace qm
