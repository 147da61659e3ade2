#include "modules/level/core/BoardSolver.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <memory>

#include "modules/level/core/PathFinder.h"
#include "modules/level/model/TileTypes.h"

namespace qm {

namespace {

unsigned bit(int side) {
    return 1u << side;
}

// A piece at one rotation, in real sides.
struct Facing {
    std::array<bool, 4> takes{};
    std::array<SideList, 4> outputs{};

    unsigned outMask(int entry) const {
        unsigned m = 0;
        for (int s : outputs[static_cast<std::size_t>(entry)]) m |= bit(s);
        return m;
    }
    bool sameFlow(const Facing& o) const {
        for (int e = 0; e < 4; ++e)
            if (takes[static_cast<std::size_t>(e)] != o.takes[static_cast<std::size_t>(e)] ||
                outMask(e) != o.outMask(e))
                return false;
        return true;
    }
};

Facing face(const PathNode::ConnectionRules& rules, unsigned rotation) {
    Facing f;
    for (int real = 0; real < 4; ++real) {
        const PathNode::Rule& rule = rules[static_cast<std::size_t>(Directions::realToLocal(real, rotation))];
        f.takes[static_cast<std::size_t>(real)] = rule.takes;
        for (int local : rule.outputs)
            f.outputs[static_cast<std::size_t>(real)].push(Directions::localToReal(local, rotation));
    }
    return f;
}

struct Choice {
    unsigned rotation = 0;
    unsigned taps = 0;
    Facing facing;
};

constexpr int kFar = std::numeric_limits<int>::max() / 4;

class Search {
  public:
    Search(const LevelDataVO& level, const BoardSolver::Options& options) : _options(options) {
        _rows = static_cast<int>(level.rowCount);
        _columns = static_cast<int>(level.columnCount);
        const auto cells = static_cast<std::size_t>(_rows * _columns);
        _type.assign(cells, TileTypes::BLANK);
        _stored.assign(cells, 0);
        _choices.assign(cells, {});
        _chosen.assign(cells, -1);
        _used.assign(cells, 0);

        // A private copy of the board for the flow graph to confirm candidates on.
        _scratch.rowCount = level.rowCount;
        _scratch.columnCount = level.columnCount;
        for (int r = 0; r < _rows; ++r) {
            LevelDataVO::TileRow row;
            for (int c = 0; c < _columns; ++c) {
                auto tile = std::make_shared<TileDataVO>();
                tile->rowIndex = r;
                tile->columnIndex = c;
                tile->type = TileTypes::BLANK;
                if (const TileDataVO* t = level.tileAt(r, c)) {
                    tile->type = t->type;
                    tile->rotationMultiplier = t->rotationMultiplier % 4;
                    tile->isLocked = t->isLocked;
                }
                const std::size_t i = index(r, c);
                _type[i] = tile->type;
                _stored[i] = tile->rotationMultiplier;
                if (tile->type == TileTypes::PIPE_START) _start = static_cast<int>(i);
                if (tile->type == TileTypes::PIPE_FINISH) _finish = static_cast<int>(i);
                buildChoices(i, BoardSolver::turnsInPlay(tile->type, tile->isLocked));
                row.push_back(std::move(tile));
            }
            _scratch.tileDatas.push_back(std::move(row));
        }
        _graph.Initialize(level.rowCount, level.columnCount);
    }

    BoardSolver::Solution run() {
        BoardSolver::Solution out;
        if (_start < 0 || _finish < 0) return out;
        const Facing& start = _choices[static_cast<std::size_t>(_start)].front().facing;
        const int startSide =
            Directions::localToReal(Directions::UP, _stored[static_cast<std::size_t>(_start)]);
        const SideList& startOut = start.outputs[static_cast<std::size_t>(startSide)];
        if (startOut.empty()) return out;
        const int exit = startOut[0];
        const int first = neighbour(_start, exit);
        _finishIn = Directions::localToReal(Directions::UP, _stored[static_cast<std::size_t>(_finish)]);
        measureDistances();
        if (first < 0 || _distance[static_cast<std::size_t>(first)] >= kFar) return out;

        const int deepest = 2 * _rows * _columns;
        for (_limit = _distance[static_cast<std::size_t>(first)]; _limit <= deepest && !_found && !_gaveUp;
             ++_limit)
            walk(first, Directions::opposite(exit), 1);

        out.nodes = _nodes;
        out.gaveUp = _gaveUp && !_found;
        if (!_found) return out;
        out.found = true;
        out.rotations = _best;
        out.taps = _bestTaps;
        confirm(_best);
        out.finishStep = finishStep();
        for (int i = 0; i < _rows * _columns; ++i) {
            const auto u = static_cast<std::size_t>(i);
            if (_best[u] == _stored[u]) continue;
            BoardSolver::Turn turn;
            turn.row = i / _columns;
            turn.column = i % _columns;
            turn.taps = (_best[u] + 4 - _stored[u]) % 4;
            const PathNode* node = _graph.GetNodeAt(turn.row, turn.column);
            turn.step = node && !node->participatedSteps().empty() ? node->participatedSteps().front() : 0;
            out.turns.push_back(turn);
        }
        std::stable_sort(
            out.turns.begin(), out.turns.end(),
            [](const BoardSolver::Turn& a, const BoardSolver::Turn& b) { return a.step < b.step; });
        return out;
    }

  private:
    std::size_t index(int r, int c) const { return static_cast<std::size_t>(r * _columns + c); }

    int neighbour(int cell, int side) const {
        const int r = cell / _columns + Directions::rowStep(side);
        const int c = cell % _columns + Directions::columnStep(side);
        if (r < 0 || c < 0 || r >= _rows || c >= _columns) return -1;
        return r * _columns + c;
    }

    void buildChoices(std::size_t i, bool turnable) {
        const PathNode::ConnectionRules* rules = BoardSolver::rulesFor(_type[i]);
        if (!rules) return;
        std::vector<Choice>& list = _choices[i];
        for (unsigned k = 0; k < (turnable ? 4u : 1u); ++k) {
            Choice choice;
            choice.rotation = (_stored[i] + k) % 4;
            choice.taps = k;
            choice.facing = face(*rules, choice.rotation);
            // Rotations that let the water through the same way count once, at the fewest taps.
            const bool seen = std::any_of(list.begin(), list.end(),
                                          [&](const Choice& c) { return c.facing.sameFlow(choice.facing); });
            if (!seen) list.push_back(choice);
        }
    }

    // Fewest pieces from a cell to the finish, the finish included, over cells that could pass
    // the water on in some allowed rotation: a lower bound for the rest of any way.
    void measureDistances() {
        const auto cells = static_cast<std::size_t>(_rows * _columns);
        std::vector<std::array<bool, 4>> canIn(cells), canOut(cells);
        for (std::size_t i = 0; i < cells; ++i)
            for (const Choice& c : _choices[i])
                for (int e = 0; e < 4; ++e) {
                    if (!c.facing.takes[static_cast<std::size_t>(e)]) continue;
                    canIn[i][static_cast<std::size_t>(e)] = true;
                    for (int o : c.facing.outputs[static_cast<std::size_t>(e)])
                        canOut[i][static_cast<std::size_t>(o)] = true;
                }
        _distance.assign(cells, kFar);
        std::deque<int> queue;
        _distance[static_cast<std::size_t>(_finish)] = 1;
        queue.push_back(_finish);
        while (!queue.empty()) {
            const int u = queue.front();
            queue.pop_front();
            for (int d = 0; d < 4; ++d) {
                const bool entersHere = u == _finish
                                            ? d == _finishIn
                                            : canIn[static_cast<std::size_t>(u)][static_cast<std::size_t>(d)];
                if (!entersHere) continue;
                const int v = neighbour(u, d);
                if (v < 0 || !BoardSolver::turnsInPlay(_type[static_cast<std::size_t>(v)], false)) continue;
                if (!canOut[static_cast<std::size_t>(v)][static_cast<std::size_t>(Directions::opposite(d))])
                    continue;
                if (_distance[static_cast<std::size_t>(v)] < kFar) continue;
                _distance[static_cast<std::size_t>(v)] = _distance[static_cast<std::size_t>(u)] + 1;
                queue.push_back(v);
            }
        }
    }

    // The water enters `cell` through `entry` as the `depth`-th piece of the way.
    void walk(int cell, int entry, int depth) {
        if (_gaveUp || cell < 0) return;
        if (++_nodes > _options.nodeLimit) {
            _gaveUp = true;
            return;
        }
        const auto u = static_cast<std::size_t>(cell);
        if (depth - 1 + _distance[u] > _limit) return;
        if (_found && _taps >= _bestTaps) return;
        if (cell == _finish) {
            if (entry == _finishIn) complete();
            return;
        }
        if (!BoardSolver::turnsInPlay(_type[u], false)) return;  // only turnable pieces pass water on

        if (_chosen[u] >= 0) {
            // Through a piece already on the way: only a double piece, by its other channel.
            if (!TileRules::of(_type[u]).twoChannels) return;
            const Facing& f = _choices[u][static_cast<std::size_t>(_chosen[u])].facing;
            if (!f.takes[static_cast<std::size_t>(entry)]) return;
            const int exit = f.outputs[static_cast<std::size_t>(entry)][0];
            const unsigned mask = bit(entry) | bit(exit);
            if (_used[u] & mask) return;
            _used[u] |= mask;
            walk(neighbour(cell, exit), Directions::opposite(exit), depth + 1);
            _used[u] &= ~mask;
            return;
        }

        for (std::size_t k = 0; k < _choices[u].size(); ++k) {
            const Choice& choice = _choices[u][k];
            if (!choice.facing.takes[static_cast<std::size_t>(entry)]) continue;
            _chosen[u] = static_cast<int>(k);
            _taps += choice.taps;
            // A T-cross or a four-way sends water out of several sides; the way goes on through
            // one of them.
            for (int exit : choice.facing.outputs[static_cast<std::size_t>(entry)]) {
                _used[u] = bit(entry) | bit(exit);
                walk(neighbour(cell, exit), Directions::opposite(exit), depth + 1);
            }
            _used[u] = 0;
            _taps -= choice.taps;
            _chosen[u] = -1;
            if (_gaveUp) return;
        }
    }

    std::vector<unsigned> arrangement() const {
        std::vector<unsigned> rot(_stored);
        for (std::size_t i = 0; i < rot.size(); ++i)
            if (_chosen[i] >= 0) rot[i] = _choices[i][static_cast<std::size_t>(_chosen[i])].rotation;
        return rot;
    }

    void confirm(const std::vector<unsigned>& rotations) {
        for (int r = 0; r < _rows; ++r)
            for (int c = 0; c < _columns; ++c) {
                TileDataVO& tile =
                    *_scratch.tileDatas[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                tile.rotationMultiplier = rotations[index(r, c)];
                tile.filledDirections.fill(false);
            }
        _graph.updateNodes(_scratch);
        _graph.createSearchQueue();
    }

    static bool discovered(const PathNode* node) {
        if (!node) return false;
        return std::any_of(node->stepByInputDir.begin(), node->stepByInputDir.end(),
                           [](int s) { return s != PathNode::NO_STEP; });
    }

    int finishStep() const {
        const PathNode* finish = _graph.GetNodeAt(_finish / _columns, _finish % _columns);
        return finish ? finish->stepByInputDir[static_cast<std::size_t>(_finishIn)] : -1;
    }

    // The quick finish on the confirmed graph: the start fills, then every piece whose parent
    // holds water on the side facing it, until nothing changes; then the engine's completion
    // test, every entry side of every step filled, side branches included.
    bool fillsCompletely() {
        const StepList* steps = _graph.getNodesByStep();
        if (!steps) return false;
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t s = 0; s < steps->size(); ++s)
                for (PathNode* node : (*steps)[s]) {
                    if (node->areAllConnectionsFilled()) continue;
                    if (_graph.isStartNode(node)) {
                        node->fillConnectionPointsByIncomingDirection(PathFinder::startSide(*node));
                        changed = true;
                        continue;
                    }
                    for (int d = 0; d < 4; ++d) {
                        const PathNode* parent = node->parentNodesByDir[static_cast<std::size_t>(d)];
                        if (parent && parent->isConnectedSideFilled(Directions::opposite(d)) &&
                            !node->isConnectedSideFilled(d)) {
                            node->fillConnectionPointsByIncomingDirection(d);
                            changed = true;
                        }
                    }
                }
        }
        for (std::size_t s = 0; s < steps->size(); ++s)
            for (PathNode* node : (*steps)[s])
                for (int side : node->inputDirByStepValue(static_cast<int>(s)))
                    if (!node->isConnectedSideFilled(side)) return false;
        return true;
    }

    void complete() {
        std::vector<unsigned> rotations = arrangement();
        confirm(rotations);
        if (!_graph.endNodeFound) return;
        for (const auto& [r, c] : _options.mustReach)
            if (!discovered(_graph.GetNodeAt(r, c))) return;
        if (!fillsCompletely()) return;
        _found = true;
        _best = std::move(rotations);
        _bestTaps = _taps;
    }

    const BoardSolver::Options& _options;
    int _rows = 0;
    int _columns = 0;
    std::vector<unsigned> _type;
    std::vector<unsigned> _stored;
    std::vector<std::vector<Choice>> _choices;
    std::vector<int> _chosen;
    std::vector<unsigned> _used;  // sides the way uses, per cell
    std::vector<int> _distance;
    int _start = -1;
    int _finish = -1;
    int _finishIn = Directions::UP;
    int _limit = 0;
    unsigned _taps = 0;
    std::size_t _nodes = 0;
    bool _gaveUp = false;
    bool _found = false;
    std::vector<unsigned> _best;
    unsigned _bestTaps = 0;
    LevelDataVO _scratch;
    PathFinder _graph;
};

}  // namespace

const PathNode::ConnectionRules* BoardSolver::rulesFor(unsigned type) {
    const TileRule& rule = TileRules::of(type);
    return rule.carriesWater ? &rule.entries : nullptr;
}

bool BoardSolver::turnsInPlay(unsigned type, bool isLocked) {
    // Start, finish, dead end and coin pipe turn in the editor only.
    return !isLocked && TileRules::of(type).turnsInPlay;
}

bool BoardSolver::reachesFinish(const LevelDataVO& level, const std::vector<unsigned>& rotations) {
    LevelDataVO copy;
    copy.rowCount = level.rowCount;
    copy.columnCount = level.columnCount;
    for (std::uint32_t r = 0; r < level.rowCount; ++r) {
        LevelDataVO::TileRow row;
        for (std::uint32_t c = 0; c < level.columnCount; ++c) {
            auto tile = std::make_shared<TileDataVO>();
            tile->type = TileTypes::BLANK;
            if (const TileDataVO* t = level.tileAt(r, c)) {
                tile->type = t->type;
                const std::size_t k = static_cast<std::size_t>(r) * level.columnCount + c;
                tile->rotationMultiplier =
                    k < rotations.size() ? rotations[k] % 4 : t->rotationMultiplier % 4;
            }
            row.push_back(std::move(tile));
        }
        copy.tileDatas.push_back(std::move(row));
    }
    PathFinder graph;
    graph.Initialize(copy.rowCount, copy.columnCount);
    graph.updateNodes(copy);
    graph.createSearchQueue();
    return graph.endNodeFound;
}

bool BoardSolver::reachesFinish(const LevelDataVO& level) {
    return reachesFinish(level, {});
}

BoardSolver::Solution BoardSolver::solve(const LevelDataVO& level, const Options& options) {
    Search search(level, options);
    return search.run();
}

}  // namespace qm
