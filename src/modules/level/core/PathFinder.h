#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "modules/level/core/PathNode.h"
#include "modules/level/core/PathNodeCoin.h"
#include "modules/level/core/PathNodeDeadEnd.h"
#include "modules/level/core/PathNodeDoubleL.h"
#include "modules/level/core/PathNodeDoubleStraight.h"
#include "modules/level/core/PathNodeFinish.h"
#include "modules/level/core/PathNodeFourWay.h"
#include "modules/level/core/PathNodeL.h"
#include "modules/level/core/PathNodeStart.h"
#include "modules/level/core/PathNodeStraight.h"
#include "modules/level/core/PathNodeTCross.h"
#include "modules/level/core/StepList.h"
#include "modules/level/model/vo/LevelDataVO.h"

namespace qm {

// The flow graph of one board: a grid of nodes built from a level record, searched breadth
// first from the start pipe. Nodes live in their grid cells: a build puts a fresh node into
// every cell whose tile carries water and leaves other cells as they were, so node addresses
// stay valid for the life of the graph while their content belongs to the latest build.
class PathFinder {
  public:
    // Where the grid preview and the tile lines go (the game gives its debug output); nowhere
    // when not given.
    using DebugOutput = std::function<void(const std::string&)>;

    explicit PathFinder(DebugOutput debugOutput = {}) : _debugOutput(std::move(debugOutput)) {}
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    void Initialize(unsigned rowCount, unsigned columnCount);
    void updateNodes(const LevelDataVO& levelData);
    PathNode* createNodeByType(const std::shared_ptr<TileDataVO>& tile, int row, int column);
    void createSearchQueue();

    // The step list of the last search; null before the first search.
    const StepList* getNodesByStep() const { return _hasStepList ? &_nodesByStep : nullptr; }
    bool endNodeFound = false;

    // The water front: filled nodes with a dry neighbour link that is neither a dead end nor the
    // finish, once per such side.
    std::vector<PathNode*> getNextAvailableNodes() const;
    PathNode* GetNodeAt(long long row, long long column) const;
    bool isStartNode(const PathNode* node) const { return node && node == _startNode; }
    bool isEndNode(const PathNode* node) const { return node && node == _endNode; }
    static int convertOutputToInput(int side) { return Directions::opposite(side); }

    // The real side through which the search enters the start: its local UP side.
    static int startSide(const PathNode& start) { return start.getRealDirection(Directions::UP); }

    void printGridPreview() const;
    void printTileInfos() const;

    // Nodes in the order the last search expanded them (a double node possibly twice).
    const std::vector<PathNode*>& expansionList() const { return _pathSearchQueue; }
    unsigned rowCount() const { return _rows; }
    unsigned columnCount() const { return _columns; }

  private:
    using NodeSlot = std::variant<std::monostate, PathNodeTCross, PathNodeL, PathNodeStraight,
                                  PathNodeDeadEnd, PathNodeStart, PathNodeFinish, PathNodeDoubleStraight,
                                  PathNodeDoubleL, PathNodeFourWay, PathNodeCoin>;

    void expand(PathNode& node, int entrySide, int step);
    void buildStepList();
    std::size_t cellIndex(unsigned row, unsigned column) const { return row * _columns + column; }
    void dropStaleEnds();

    DebugOutput _debugOutput;
    unsigned _rows = 0;
    unsigned _columns = 0;
    std::unique_ptr<NodeSlot[]> m_arrAllNodes;  // rows x columns, row-major; allocated once
    std::vector<PathNode*> _cells;
    PathNode* _startNode = nullptr;
    PathNode* _endNode = nullptr;
    StepList _nodesByStep;
    bool _hasStepList = false;
    std::vector<PathNode*> _pathSearchQueue;
    std::vector<PathNode*> _workQueue;
    std::vector<PathNode*> _placed;
    std::vector<std::uint32_t> _fill;
};

}  // namespace qm
