#include "LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "Pieces.h"
#include "Rng.h"
#include "Rules.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/level/model/TileTypes.h"

namespace levels {

using qm::BoardSolver;
using qm::Directions;
using qm::TileTypes;

// ---------------------------------------------------------------- measuring

LevelMetrics measure(const qm::LevelDataVO& level) {
    LevelMetrics m;
    m.storedSolved = BoardSolver::reachesFinish(level);
    const BoardSolver::Solution best = BoardSolver::solve(level);
    m.nodes = best.nodes;
    m.gaveUp = best.gaveUp;
    m.solvable = best.found;
    m.finishStep = best.finishStep;
    m.taps = best.taps;
    for (const BoardSolver::Turn& t : best.turns)
        if (m.firstTurnStep < 0 || t.step < m.firstTurnStep) m.firstTurnStep = t.step;
    BoardSolver::Options withCoins;
    for (std::uint32_t r = 0; r < level.rowCount; ++r)
        for (std::uint32_t c = 0; c < level.columnCount; ++c)
            if (const auto* t = level.tileAt(r, c); t && t->type == TileTypes::PIPE_COINED)
                withCoins.mustReach.push_back({static_cast<int>(r), static_cast<int>(c)});
    m.coins = static_cast<int>(withCoins.mustReach.size());
    if (m.coins > 0 && best.found) {
        const BoardSolver::Solution coin = BoardSolver::solve(level, withCoins);
        m.nodes += coin.nodes;
        m.gaveUp = m.gaveUp || coin.gaveUp;
        m.coinReachable = coin.found;
        m.coinFinishStep = coin.finishStep;
        m.coinTaps = coin.taps;
    }
    return m;
}

bool timeFits(unsigned totalTime, const LevelMetrics& m) {
    if (!m.solvable) return false;
    const bool withCoin = m.coins > 0 && m.coinReachable;
    return rules::finishable(totalTime, m.finishStep) &&
           rules::threeStarsPossible(totalTime, m.finishStep, m.taps) &&
           (!withCoin || rules::threeStarsPossible(totalTime, m.coinFinishStep, m.coinTaps)) &&
           rules::threeStarsNeedQuickPlay(totalTime, m.finishStep);
}

unsigned totalTimeFor(const Profile& p, const LevelMetrics& m) {
    const bool withCoin = m.coins > 0 && m.coinReachable;
    const int step = withCoin ? m.coinFinishStep : m.finishStep;
    const unsigned taps = withCoin ? m.coinTaps : m.taps;
    // The quick play the profile asks for, plus a second for the clock's whole seconds, must
    // end within the three-star share (with a point to spare).
    const double play = p.lookSeconds + p.secondsPerTap * taps + rules::quickFinish(step) + 1.0;
    auto time = static_cast<unsigned>(std::ceil(play / (1.0 - rules::THREE_STAR_LEFT - 0.01)));
    // ...and no longer than keeping ahead of the water would allow for three stars.
    const auto cap =
        static_cast<unsigned>(std::ceil(rules::waterPace(m.finishStep) / (1.0 - rules::THREE_STAR_LEFT)) - 1);
    return std::min(time, cap);
}

// ---------------------------------------------------------------- making

namespace {

constexpr int ROWS = rules::BOARD_ROWS;
constexpr int COLUMNS = rules::BOARD_COLUMNS;
constexpr int CELLS = ROWS * COLUMNS;

int neighbour(int cell, int side) {
    const int r = cell / COLUMNS + Directions::rowStep(side);
    const int c = cell % COLUMNS + Directions::columnStep(side);
    if (r < 0 || c < 0 || r >= ROWS || c >= COLUMNS) return -1;
    return r * COLUMNS + c;
}

int turnLeft(int side) {
    switch (side) {
        case Directions::UP:
            return Directions::LEFT;
        case Directions::LEFT:
            return Directions::DOWN;
        case Directions::DOWN:
            return Directions::RIGHT;
        default:
            return Directions::UP;
    }
}
int turnRight(int side) {
    return Directions::opposite(turnLeft(side));
}

struct Piece {
    unsigned type = TileTypes::BLANK;
    unsigned rotation = 0;  // stored rotation
    unsigned solution = 0;  // rotation on the intended way
    bool locked = false;
    bool onWay = false;
    bool reserved = false;  // kept free of distractors
};

struct Pass {
    int cell;
    int entry;
    int exit;
};

// The intended way: a walk from the start's output to the finish, possibly through a cell twice
// (a crossing, later a double piece).
class Walker {
  public:
    Walker(const Profile& p, Rng& rng) : _p(p), _rng(rng) {}

    bool make() {
        for (int attempt = 0; attempt < 400; ++attempt) {
            const int length = _rng.between(_p.routeMin, _p.routeMax);
            start = _rng.below(CELLS);
            std::vector<int> exits;
            for (int s = 0; s < 4; ++s)
                if (neighbour(start, s) >= 0) exits.push_back(s);
            startExit = _rng.pick(exits);
            _passCount.fill(0);
            passes.clear();
            _crossings = 0;
            _budget = 3000;
            if (!walk(neighbour(start, startExit), Directions::opposite(startExit), length - 1)) continue;
            if (_crossings != _p.crossings) continue;
            const int dr = std::abs(finish / COLUMNS - start / COLUMNS);
            const int dc = std::abs(finish % COLUMNS - start % COLUMNS);
            if (dr + dc < std::min(3, length - 1)) continue;
            return true;
        }
        return false;
    }

    int start = -1;
    int startExit = 0;
    int finish = -1;
    int finishEntry = 0;
    std::vector<Pass> passes;

  private:
    bool walk(int cell, int entry, int left) {
        if (--_budget < 0 || cell < 0 || cell == start) return false;
        const auto u = static_cast<std::size_t>(cell);
        if (left == 0) {
            if (_passCount[u] > 0) return false;
            finish = cell;
            finishEntry = entry;
            return true;
        }
        if (_passCount[u] == 1) return cross(cell, entry, left);
        if (_passCount[u] > 1) return false;

        std::vector<int> exits;
        const double straight = 1.0 - _p.turnChance;
        std::vector<std::pair<double, int>> order = {{_rng.unit() * straight, Directions::opposite(entry)},
                                                     {_rng.unit() * _p.turnChance, turnLeft(entry)},
                                                     {_rng.unit() * _p.turnChance, turnRight(entry)}};
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [w, s] : order) exits.push_back(s);
        // Crossings are rare in a random walk: take one when it offers itself.
        if (_crossings < _p.crossings)
            std::stable_partition(exits.begin(), exits.end(), [&](int s) {
                const int n = neighbour(cell, s);
                return n >= 0 && _passCount[static_cast<std::size_t>(n)] == 1 && _rng.chance(0.8);
            });
        for (int exit : exits) {
            if (exit == entry) continue;
            if (_p.turnChance <= 0 && exit != Directions::opposite(entry)) continue;
            _passCount[u] = 1;
            passes.push_back({cell, entry, exit});
            if (walk(neighbour(cell, exit), Directions::opposite(exit), left - 1)) return true;
            passes.pop_back();
            _passCount[u] = 0;
        }
        return false;
    }

    // A second pass through a cell: straight across a straight pass, or the opposite bend of a
    // bend (the two channels of a double L).
    bool cross(int cell, int entry, int left) {
        if (_crossings >= _p.crossings) return false;
        const auto first =
            std::find_if(passes.begin(), passes.end(), [&](const Pass& p) { return p.cell == cell; });
        if (first == passes.end()) return false;
        int exit = -1;
        if (first->exit == Directions::opposite(first->entry)) {
            if (entry == first->entry || entry == first->exit) return false;
            exit = Directions::opposite(entry);
        } else {
            if (!_p.doubleBends) return false;
            const int a = Directions::opposite(first->entry), b = Directions::opposite(first->exit);
            if (entry == a)
                exit = b;
            else if (entry == b)
                exit = a;
            else
                return false;
        }
        const auto u = static_cast<std::size_t>(cell);
        _passCount[u] = 2;
        ++_crossings;
        passes.push_back({cell, entry, exit});
        if (walk(neighbour(cell, exit), Directions::opposite(exit), left - 1)) return true;
        passes.pop_back();
        --_crossings;
        _passCount[u] = 1;
        return false;
    }

    const Profile& _p;
    Rng& _rng;
    std::array<int, CELLS> _passCount{};
    int _crossings = 0;
    int _budget = 0;
};

unsigned rotationOf(unsigned type, int entry, int exit, Rng& rng) {
    const auto options = rotationsFor(type, entry, exit);
    return options.empty() ? 0 : rng.pick(options);
}

class Builder {
  public:
    Builder(const Profile& p, Rng& rng) : _p(p), _rng(rng) {}

    std::shared_ptr<qm::LevelDataVO> build() {
        Walker walker(_p, _rng);
        if (!walker.make()) return nullptr;
        _board = {};
        placeWay(walker);
        if (!placeTees()) return nullptr;
        if (!placeFourWays()) return nullptr;
        if (_p.coin && !_coinPlaced) return nullptr;
        placeTraps();
        lockWay();
        fill();
        scramble();
        return record();
    }

  private:
    bool free(int cell) const {
        return cell >= 0 && _board[static_cast<std::size_t>(cell)].type == TileTypes::BLANK &&
               !_board[static_cast<std::size_t>(cell)].reserved;
    }

    void put(int cell, unsigned type, unsigned rotation, bool onWay) {
        Piece& p = _board[static_cast<std::size_t>(cell)];
        p.type = type;
        p.rotation = p.solution = rotation;
        p.onWay = onWay;
    }

    void placeWay(const Walker& w) {
        // The start sends the water out through its local DOWN side.
        for (unsigned r = 0; r < 4; ++r)
            if (Directions::localToReal(Directions::DOWN, r) == w.startExit)
                put(w.start, TileTypes::PIPE_START, r, true);
        for (unsigned r = 0; r < 4; ++r)
            if (Directions::localToReal(Directions::UP, r) == w.finishEntry)
                put(w.finish, TileTypes::PIPE_FINISH, r, true);
        std::array<std::vector<Pass>, CELLS> byCell;
        for (const Pass& p : w.passes) byCell[static_cast<std::size_t>(p.cell)].push_back(p);
        // The water reaches the way's n-th piece at flow step n (the start is step 0).
        _stepOf.fill(0);
        for (std::size_t i = w.passes.size(); i-- > 0;)
            _stepOf[static_cast<std::size_t>(w.passes[i].cell)] = static_cast<int>(i) + 1;
        for (int cell = 0; cell < CELLS; ++cell) {
            const auto& list = byCell[static_cast<std::size_t>(cell)];
            if (list.empty()) continue;
            if (list.size() == 1) {
                const Pass& p = list[0];
                _single.push_back(p);
                const unsigned type =
                    p.exit == Directions::opposite(p.entry) ? TileTypes::PIPE_STRAIGHT : TileTypes::PIPE_L;
                put(cell, type, rotationOf(type, p.entry, p.exit, _rng), true);
                continue;
            }
            const bool straight = list[0].exit == Directions::opposite(list[0].entry);
            const unsigned type = straight ? TileTypes::PIPE_DOUBLE_STRAIGHT : TileTypes::PIPE_DOUBLE_L;
            std::vector<unsigned> both;
            for (unsigned r : rotationsFor(type, list[0].entry, list[0].exit)) {
                const auto second = rotationsFor(type, list[1].entry, list[1].exit);
                if (std::find(second.begin(), second.end(), r) != second.end()) both.push_back(r);
            }
            put(cell, type, both.empty() ? 0 : _rng.pick(both), true);
        }
        // The order of the way, for the choices below.
        std::sort(_single.begin(), _single.end(), [&](const Pass& a, const Pass& b) {
            return std::find_if(w.passes.begin(), w.passes.end(),
                                [&](const Pass& p) { return p.cell == a.cell; }) <
                   std::find_if(
                       w.passes.begin(), w.passes.end(), [&](const Pass& p) { return p.cell == b.cell; });
        });
    }

    // Where a piece hangs off the way at `cell` through `side`, facing it.
    bool hangSink(int cell, int side, unsigned type) {
        const int n = neighbour(cell, side);
        if (!free(n)) return false;
        const int facing = Directions::opposite(side);
        const int local = type == TileTypes::PIPE_COINED ? Directions::UP : Directions::RIGHT;
        for (unsigned r = 0; r < 4; ++r)
            if (Directions::localToReal(local, r) == facing) put(n, type, r, false);
        _board[static_cast<std::size_t>(n)].reserved = true;
        return true;
    }

    void reserve(int cell) {
        if (free(cell)) _board[static_cast<std::size_t>(cell)].reserved = true;
    }

    bool placeTees() {
        std::vector<Pass> candidates = _single;
        _rng.shuffle(candidates);
        int placed = 0;
        for (const Pass& p : candidates) {
            if (placed >= _p.tees) break;
            const auto options = rotationsFor(TileTypes::PIPE_T_CROSS, p.entry, p.exit);
            std::vector<std::pair<unsigned, int>> withBranch;  // rotation, branch side
            for (unsigned r : options)
                for (int o : outputsOf(TileTypes::PIPE_T_CROSS, r, p.entry))
                    if (o != p.exit) withBranch.push_back({r, o});
            _rng.shuffle(withBranch);
            bool done = false;
            if (_p.coin && !_coinPlaced) {
                for (auto [r, branch] : withBranch)
                    if (hangSink(p.cell, branch, TileTypes::PIPE_COINED)) {
                        put(p.cell, TileTypes::PIPE_T_CROSS, r, true);
                        _coinPlaced = done = true;
                        break;
                    }
            }
            if (!done && !withBranch.empty()) {
                auto [r, branch] = withBranch.front();
                // The water that leaves by the branch ends in a dead end or nowhere.
                if (!(_p.world > 0 && _rng.chance(0.5) && hangSink(p.cell, branch, TileTypes::PIPE_DEAD_END)))
                    reserve(neighbour(p.cell, branch));
                put(p.cell, TileTypes::PIPE_T_CROSS, r, true);
                done = true;
            }
            if (done) {
                ++placed;
                _teeCells.push_back(p.cell);
            }
        }
        return placed == _p.tees;
    }

    bool placeFourWays() {
        std::vector<Pass> candidates;
        for (const Pass& p : _single)
            if (_board[static_cast<std::size_t>(p.cell)].type != TileTypes::PIPE_T_CROSS)
                candidates.push_back(p);
        _rng.shuffle(candidates);
        int placed = 0;
        for (const Pass& p : candidates) {
            if (placed >= _p.fourWays) break;
            std::vector<int> others;
            for (int s = 0; s < 4; ++s)
                if (s != p.entry && s != p.exit) others.push_back(s);
            // Its other two sides lead off the board, into a sink or nowhere.
            const bool clear = std::all_of(others.begin(), others.end(), [&](int s) {
                const int n = neighbour(p.cell, s);
                return n < 0 || free(n);
            });
            if (!clear) continue;
            for (int s : others) {
                const int n = neighbour(p.cell, s);
                if (n < 0) continue;
                if (_rng.chance(0.4))
                    hangSink(p.cell, s, TileTypes::PIPE_DEAD_END);
                else
                    reserve(n);
            }
            put(p.cell, TileTypes::PIPE_FOUR_WAY, static_cast<unsigned>(_rng.below(4)), true);
            ++placed;
        }
        return placed == _p.fourWays;
    }

    // False turns: a bend of the way turned the other way leads into a short run of pieces that
    // ends in a dead end.
    void placeTraps() {
        std::vector<Pass> bends;
        for (const Pass& p : _single)
            if (_board[static_cast<std::size_t>(p.cell)].type == TileTypes::PIPE_L) bends.push_back(p);
        _rng.shuffle(bends);
        int placed = 0;
        for (const Pass& p : bends) {
            if (placed >= _p.traps) break;
            const int wrong = Directions::opposite(p.exit);
            int cell = neighbour(p.cell, wrong);
            int entry = Directions::opposite(wrong);
            if (!free(cell)) continue;
            const int length = _rng.between(0, 2);
            std::vector<std::pair<int, unsigned>> run;  // cell, type
            for (int k = 0; k < length; ++k) {
                std::vector<int> exits = {Directions::opposite(entry), turnLeft(entry), turnRight(entry)};
                _rng.shuffle(exits);
                bool moved = false;
                for (int x : exits) {
                    const int n = neighbour(cell, x);
                    if (!free(n) ||
                        std::any_of(run.begin(), run.end(), [&](auto& e) { return e.first == n; }))
                        continue;
                    const unsigned type =
                        x == Directions::opposite(entry) ? TileTypes::PIPE_STRAIGHT : TileTypes::PIPE_L;
                    put(cell, type, rotationOf(type, entry, x, _rng), false);
                    _board[static_cast<std::size_t>(cell)].reserved = true;
                    run.push_back({cell, type});
                    cell = n;
                    entry = Directions::opposite(x);
                    moved = true;
                    break;
                }
                if (!moved) break;
            }
            for (unsigned r = 0; r < 4; ++r)
                if (Directions::localToReal(Directions::RIGHT, r) == entry)
                    put(cell, TileTypes::PIPE_DEAD_END, r, false);
            _board[static_cast<std::size_t>(cell)].reserved = true;
            ++placed;
        }
    }

    void lockWay() {
        std::vector<Pass> candidates;
        for (const Pass& p : _single) {
            const unsigned t = _board[static_cast<std::size_t>(p.cell)].type;
            if (t == TileTypes::PIPE_STRAIGHT || t == TileTypes::PIPE_L) candidates.push_back(p);
        }
        _rng.shuffle(candidates);
        for (int k = 0; k < _p.lockedOnWay && k < static_cast<int>(candidates.size()); ++k)
            _board[static_cast<std::size_t>(candidates[static_cast<std::size_t>(k)].cell)].locked = true;
    }

    void fill() {
        int total = 0;
        for (auto& [type, weight] : _p.distractors) total += weight;
        std::vector<int> added;
        for (int cell = 0; cell < CELLS; ++cell) {
            if (!free(cell) || total <= 0 || !_rng.chance(_p.fill)) continue;
            int roll = _rng.below(total);
            unsigned type = TileTypes::PIPE_STRAIGHT;
            for (auto& [t, weight] : _p.distractors) {
                if (roll < weight) {
                    type = t;
                    break;
                }
                roll -= weight;
            }
            put(cell, type, static_cast<unsigned>(_rng.below(4)), false);
            if (BoardSolver::turnsInPlay(type, false)) added.push_back(cell);
        }
        _rng.shuffle(added);
        for (int k = 0; k < _p.lockedElsewhere && k < static_cast<int>(added.size()); ++k)
            _board[static_cast<std::size_t>(added[static_cast<std::size_t>(k)])].locked = true;
    }

    void scramble() {
        for (int cell = 0; cell < CELLS; ++cell) {
            Piece& p = _board[static_cast<std::size_t>(cell)];
            if (!BoardSolver::turnsInPlay(p.type, p.locked)) continue;
            if (p.onWay && _stepOf[static_cast<std::size_t>(cell)] < _p.firstTurnStep) continue;
            if (p.onWay && !_rng.chance(_p.scramble)) continue;
            if (!p.onWay) {
                // Pieces around the way were placed at random; a trap's run is stored turned too.
                if (p.reserved) p.rotation = static_cast<unsigned>(_rng.below(4));
                continue;
            }
            std::vector<unsigned> wrong;
            for (unsigned r = 0; r < 4; ++r)
                if (!sameFlow(p.type, r, p.solution)) wrong.push_back(r);
            p.rotation = wrong.empty() ? static_cast<unsigned>(_rng.below(4)) : _rng.pick(wrong);
        }
    }

    std::shared_ptr<qm::LevelDataVO> record() const {
        auto level = std::make_shared<qm::LevelDataVO>();
        level->worldId = static_cast<std::uint32_t>(_p.world);
        level->levelIndex = static_cast<std::uint32_t>(_p.level);
        level->rowCount = ROWS;
        level->columnCount = COLUMNS;
        level->totalPoint = rules::POINTS;
        for (int r = 0; r < ROWS; ++r) {
            qm::LevelDataVO::TileRow row;
            for (int c = 0; c < COLUMNS; ++c) {
                const Piece& p = _board[static_cast<std::size_t>(r * COLUMNS + c)];
                auto tile = std::make_shared<qm::TileDataVO>();
                tile->id = static_cast<std::uint32_t>(r * COLUMNS + c);
                tile->type = p.type;
                tile->rowIndex = r;
                tile->columnIndex = c;
                tile->rotationMultiplier = p.type == TileTypes::BLANK ? 0 : p.rotation;
                tile->isLocked = p.type != TileTypes::BLANK && p.locked;
                row.push_back(std::move(tile));
            }
            level->tileDatas.push_back(std::move(row));
        }
        return level;
    }

    const Profile& _p;
    Rng& _rng;
    std::array<Piece, CELLS> _board{};
    std::vector<Pass> _single;  // cells the way passes once, in the way's order
    std::array<int, CELLS> _stepOf{};  // flow step of the way's first pass through a cell
    std::vector<int> _teeCells;
    bool _coinPlaced = false;
};

}  // namespace

GeneratedLevel generateLevel(const Profile& profile, std::uint64_t seed) {
    Rng rng(seed);
    GeneratedLevel out;
    for (int attempt = 1; attempt <= 3000; ++attempt) {
        out.attempts = attempt;
        Builder builder(profile, rng);
        auto level = builder.build();
        if (!level) continue;
        LevelMetrics m = measure(*level);
        if (m.storedSolved || !m.solvable || m.gaveUp) continue;
        if (m.finishStep < profile.routeMin - 1 || m.finishStep > profile.routeMax + 1) continue;
        if (static_cast<int>(m.taps) < profile.minTaps || static_cast<int>(m.taps) > profile.maxTaps)
            continue;
        if (profile.coin && !m.coinReachable) continue;
        if (m.firstTurnStep < profile.firstTurnStep) continue;
        // A reward that needs a much longer way than the level itself is no fun to fetch.
        if (m.coinReachable && m.coinFinishStep > m.finishStep + 4) continue;
        level->totalTime = totalTimeFor(profile, m);
        if (!timeFits(level->totalTime, m)) continue;
        out.level = std::move(level);
        out.metrics = m;
        return out;
    }
    return out;
}

}  // namespace levels
