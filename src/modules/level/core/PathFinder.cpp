#include "modules/level/core/PathFinder.h"

#include <algorithm>
#include <string>

#include "modules/level/model/TileTypes.h"
#include "platform/core/Log.h"

namespace qm {

namespace {

const char* kindName(const PathNode* node) {
    if (!node) return "no connection!";
    switch (node->type()) {
        case TileTypes::PIPE_T_CROSS:
            return "PathNodeTCross";
        case TileTypes::PIPE_L:
            return "PathNodeL";
        case TileTypes::PIPE_STRAIGHT:
            return "PathNodeStraight";
        case TileTypes::PIPE_DEAD_END:
            return "PathNodeDeadEnd";
        case TileTypes::PIPE_START:
            return "PathNodeStart";
        case TileTypes::PIPE_FINISH:
            return "PathNodeFinish";
        case TileTypes::PIPE_DOUBLE_STRAIGHT:
            return "PathNodeDoubleStraight";
        case TileTypes::PIPE_DOUBLE_L:
            return "PathNodeDoubleL";
        case TileTypes::PIPE_FOUR_WAY:
            return "PathNodeFourWay";
        case TileTypes::PIPE_COINED:
            return "PathNodeCoin";
        default:
            return "PathNode";
    }
}

template <class Kind>
PathNode* place(std::variant<std::monostate, PathNodeTCross, PathNodeL, PathNodeStraight, PathNodeDeadEnd,
                             PathNodeStart, PathNodeFinish, PathNodeDoubleStraight, PathNodeDoubleL,
                             PathNodeFourWay, PathNodeCoin>& slot) {
    return &slot.template emplace<Kind>();
}

}  // namespace

void PathFinder::Initialize(unsigned rowCount, unsigned columnCount) {
    m_Width = rowCount;
    m_Height = columnCount;
    const std::size_t cells = static_cast<std::size_t>(rowCount) * columnCount;
    m_arrAllNodes = std::make_unique<NodeSlot[]>(cells);
    _cells.assign(cells, nullptr);
    _startNode = _endNode = nullptr;
    _hasStepList = false;
    endNodeFound = false;
}

void PathFinder::updateNodes(const LevelDataVO& levelData) {
    for (std::uint32_t row = 0; row < levelData.rowCount && row < levelData.tileDatas.size(); ++row) {
        const auto& tiles = levelData.tileDatas[row];
        for (std::uint32_t column = 0; column < levelData.columnCount && column < tiles.size(); ++column)
            if (tiles[column])
                createNodeByType(tiles[column], static_cast<int>(row), static_cast<int>(column));
    }
    dropStaleEnds();
    printGridPreview();
}

PathNode* PathFinder::createNodeByType(const std::shared_ptr<TileDataVO>& tile, int row, int column) {
    if (!tile || row < 0 || column < 0 || static_cast<unsigned>(row) >= m_Width ||
        static_cast<unsigned>(column) >= m_Height)
        return nullptr;
    NodeSlot& slot = m_arrAllNodes[cellIndex(static_cast<unsigned>(row), static_cast<unsigned>(column))];
    PathNode* node = nullptr;
    switch (tile->type) {
        case TileTypes::PIPE_T_CROSS:
            node = place<PathNodeTCross>(slot);
            break;
        case TileTypes::PIPE_L:
            node = place<PathNodeL>(slot);
            break;
        case TileTypes::PIPE_STRAIGHT:
            node = place<PathNodeStraight>(slot);
            break;
        case TileTypes::PIPE_DEAD_END:
            node = place<PathNodeDeadEnd>(slot);
            break;
        case TileTypes::PIPE_START:
            node = place<PathNodeStart>(slot);
            break;
        case TileTypes::PIPE_FINISH:
            node = place<PathNodeFinish>(slot);
            break;
        case TileTypes::PIPE_DOUBLE_STRAIGHT:
            node = place<PathNodeDoubleStraight>(slot);
            break;
        case TileTypes::PIPE_DOUBLE_L:
            node = place<PathNodeDoubleL>(slot);
            break;
        case TileTypes::PIPE_FOUR_WAY:
            node = place<PathNodeFourWay>(slot);
            break;
        case TileTypes::PIPE_COINED:
            node = place<PathNodeCoin>(slot);
            break;
        default:
            return nullptr;  // blank, map-only codes and unknown codes carry no water
    }
    node->tileData = tile;
    node->m_x = column;
    node->m_y = row;
    _cells[cellIndex(static_cast<unsigned>(row), static_cast<unsigned>(column))] = node;
    if (tile->type == TileTypes::PIPE_START) _startNode = node;
    if (tile->type == TileTypes::PIPE_FINISH) _endNode = node;
    return node;
}

void PathFinder::dropStaleEnds() {
    // Nodes live in their cells, so a start or finish whose cell now holds another kind of piece
    // (only the level editor moves them) is gone rather than left behind.
    if (_startNode && _startNode->type() != TileTypes::PIPE_START) _startNode = nullptr;
    if (_endNode && _endNode->type() != TileTypes::PIPE_FINISH) _endNode = nullptr;
}

PathNode* PathFinder::GetNodeAt(long long row, long long column) const {
    if (row < 0 || column < 0 || row >= static_cast<long long>(m_Width) ||
        column >= static_cast<long long>(m_Height))
        return nullptr;
    return _cells[cellIndex(static_cast<unsigned>(row), static_cast<unsigned>(column))];
}

void PathFinder::createSearchQueue() {
    if (!_startNode || !_endNode) return;

    _pathSearchQueue.clear();
    endNodeFound = false;
    _hasStepList = true;

    PathNode& start = *_startNode;
    const int side = startSide(start);
    start.incomingStep = 0;
    start.addInputDirAtStep(0, side);
    start.stepByInputDir[static_cast<std::size_t>(side)] = 0;
    start.addToParticipatedSteps(0);

    _workQueue.clear();
    _workQueue.push_back(&start);
    for (std::size_t head = 0; head < _workQueue.size(); ++head) {
        PathNode& node = *_workQueue[head];
        if (&node == _endNode) endNodeFound = true;
        const int step = node.incomingStep;
        const SideList entries = node.inputDirByStepValue(step);
        bool expanded = false;
        for (int entry : entries) {
            if (node.visitedPathDirections[static_cast<std::size_t>(entry)]) continue;
            node.markVisitedPathDirections(entry);
            expanded = true;
            expand(node, entry, step + 1);
        }
        if (expanded) _pathSearchQueue.push_back(&node);
    }
    buildStepList();
}

void PathFinder::expand(PathNode& node, int entrySide, int step) {
    for (int out : node.possibleOutputDirections(entrySide)) {
        PathNode* next =
            GetNodeAt(node.m_y + Directions::rowStep(out), node.m_x + Directions::columnStep(out));
        if (!next) continue;
        node.allNeighbors[static_cast<std::size_t>(out)] = next;
        const int in = convertOutputToInput(out);
        if (!next->hasConnectionFrom(in)) continue;
        next->parentNodesByDir[static_cast<std::size_t>(in)] = &node;
        if (next->visitedPathDirections[static_cast<std::size_t>(in)]) continue;
        next->incomingStep = step;
        next->addInputDirAtStep(step, in);
        next->stepByInputDir[static_cast<std::size_t>(in)] = step;
        next->addToParticipatedSteps(step);
        _workQueue.push_back(next);
    }
}

void PathFinder::buildStepList() {
    // Each expanded node once, in expansion order, at every step it was discovered at.
    _placed.clear();
    std::size_t steps = 0;
    for (PathNode* node : _pathSearchQueue) {
        if (node->alreadyAddedToNodesByStep) continue;
        node->alreadyAddedToNodesByStep = true;
        _placed.push_back(node);
        for (int s : node->participatedSteps()) steps = std::max(steps, static_cast<std::size_t>(s) + 1);
    }
    std::vector<std::uint32_t>& offsets = _nodesByStep._offsets;
    offsets.assign(steps + 1, 0);
    for (PathNode* node : _placed)
        for (int s : node->participatedSteps()) ++offsets[static_cast<std::size_t>(s) + 1];
    for (std::size_t s = 0; s < steps; ++s) offsets[s + 1] += offsets[s];
    _nodesByStep._nodes.assign(offsets[steps], nullptr);
    _fill.assign(offsets.begin(), offsets.end() - 1);
    for (PathNode* node : _placed)
        for (int s : node->participatedSteps())
            _nodesByStep._nodes[_fill[static_cast<std::size_t>(s)]++] = node;
}

std::vector<PathNode*> PathFinder::getNextAvailableNodes() const {
    std::vector<PathNode*> front;
    for (PathNode* node : _cells) {
        if (!node) continue;
        for (int d = 0; d < 4; ++d) {
            if (!node->isConnectedSideFilled(d)) continue;
            const PathNode* next = node->allNeighbors[static_cast<std::size_t>(d)];
            if (!next) continue;
            if (next->type() == TileTypes::PIPE_DEAD_END || next->type() == TileTypes::PIPE_FINISH) continue;
            if (next->isAnyConnectionFilled()) continue;
            front.push_back(node);
        }
    }
    return front;
}

void PathFinder::printGridPreview() const {
    std::string line;
    for (unsigned row = 0; row < m_Width; ++row) {
        line.clear();
        for (unsigned column = 0; column < m_Height; ++column)
            line += _cells[cellIndex(row, column)] ? '#' : 'o';
        plat::Log::line(line);
    }
}

void PathFinder::printTileInfos() const {
    for (PathNode* node : _cells) {
        if (!node) continue;
        std::string line =
            "(" + std::to_string(node->m_y) + ", " + std::to_string(node->m_x) + ") " + kindName(node);
        for (PathNode* link : node->allNeighbors) line += std::string(" ") + kindName(link);
        plat::Log::line(line);
    }
}

}  // namespace qm
