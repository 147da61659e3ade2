#include "modules/level/core/PathFinder.h"

#include <algorithm>
#include <string>

#include "modules/level/model/TileTypes.h"

namespace qm {

namespace {

const char* kindName(const PathNode* node) {
    return node ? node->rule().nodeName : "no connection!";
}

// Puts a node of the kind of `code` into the slot; null for codes that carry no water.
template <class Slot, std::size_t Kind = 1>
PathNode* placeByCode(unsigned code, Slot& slot) {
    if constexpr (Kind < std::variant_size_v<Slot>) {
        using Node = std::variant_alternative_t<Kind, Slot>;
        if (Node::CODE == code) return &slot.template emplace<Node>();
        return placeByCode<Slot, Kind + 1>(code, slot);
    } else {
        return nullptr;
    }
}

}  // namespace

void PathFinder::Initialize(unsigned rowCount, unsigned columnCount) {
    _rows = rowCount;
    _columns = columnCount;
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
    if (!tile || row < 0 || column < 0 || static_cast<unsigned>(row) >= _rows ||
        static_cast<unsigned>(column) >= _columns)
        return nullptr;
    NodeSlot& slot = m_arrAllNodes[cellIndex(static_cast<unsigned>(row), static_cast<unsigned>(column))];
    // Blank, map-only codes and unknown codes carry no water.
    if (!TileRules::of(tile->type).carriesWater) return nullptr;
    PathNode* node = placeByCode(tile->type, slot);
    if (!node) return nullptr;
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
    if (row < 0 || column < 0 || row >= static_cast<long long>(_rows) ||
        column >= static_cast<long long>(_columns))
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
    if (!_debugOutput) return;
    std::string line;
    for (unsigned row = 0; row < _rows; ++row) {
        line.clear();
        for (unsigned column = 0; column < _columns; ++column)
            line += _cells[cellIndex(row, column)] ? '#' : 'o';
        _debugOutput(line);
    }
}

void PathFinder::printTileInfos() const {
    if (!_debugOutput) return;
    for (PathNode* node : _cells) {
        if (!node) continue;
        std::string line =
            "(" + std::to_string(node->m_y) + ", " + std::to_string(node->m_x) + ") " + kindName(node);
        for (PathNode* link : node->allNeighbors) line += std::string(" ") + kindName(link);
        _debugOutput(line);
    }
}

}  // namespace qm
