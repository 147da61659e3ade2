#include "MapLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "Pieces.h"
#include "Profile.h"
#include "Rules.h"
#include "modules/level/model/Directions.h"
#include "modules/level/model/TileTypes.h"

namespace levels {

using qm::Directions;
using qm::TileTypes;

int mapRowStep(int side) {
    return side == Directions::UP ? 1 : (side == Directions::DOWN ? -1 : 0);
}
int mapColumnStep(int side) {
    return side == Directions::RIGHT ? 1 : (side == Directions::LEFT ? -1 : 0);
}

namespace {

// The way, band by band. Each letter moves one cell (R right, L left, U up, D down); "|" makes
// the cell of the next move a world gate. Runs along every other row leave the rows between
// them open; worlds 1 and 2 have a loop through a double straight.
const char* const kRoute =
    // world 0, rows 0 to 16, from the start in the bottom left corner
    "RRRRR UU LLLLL UU RRRRR UU LLLLL UU RRRRR UU LLLLL UU RRRRR UU LLLLL U |U"
    // world 1, rows 17 to 32
    "UU RRRRR UU LLLLL UU RRRULDDRRRUUU LLLLL UU RRRRR UU LLLLL UU RRRRR U LLLLL |U"
    // world 2, rows 33 to 48, ending in a finish under the "SOON" divider
    "UU RRRRR UU LLLLL UU RRRRR UU LLLLL UU RRRULDDRRRUUU LLLLL UU RRRRR U LLL U";

int sideOf(char move) {
    switch (move) {
        case 'R':
            return Directions::RIGHT;
        case 'L':
            return Directions::LEFT;
        case 'U':
            return Directions::UP;
        default:
            return Directions::DOWN;
    }
}

struct Step {
    int row = 0;
    int column = 0;
    int entry = Directions::LEFT;  // the start is fed from the left edge
    int exit = -1;
    bool gate = false;
};

// Picks `count` positions out of `eligible` (ascending), at least two apart, as close as possible
// to an even spread from the first eligible position to the last.
std::vector<int> spread(const std::vector<int>& eligible, int count) {
    const int n = static_cast<int>(eligible.size());
    if (count <= 0) return {};
    if (n < count) return {};
    const double first = eligible.front(), last = eligible.back();
    auto target = [&](int k) { return count == 1 ? first : first + (last - first) * k / (count - 1); };
    const double inf = std::numeric_limits<double>::infinity();
    // cost[k][i]: best cost with node k at eligible[i]; from[k][i]: the previous choice.
    std::vector<std::vector<double>> cost(static_cast<std::size_t>(count),
                                          std::vector<double>(static_cast<std::size_t>(n), inf));
    std::vector<std::vector<int>> from(static_cast<std::size_t>(count),
                                       std::vector<int>(static_cast<std::size_t>(n), -1));
    for (int i = 0; i < n; ++i)
        cost[0][static_cast<std::size_t>(i)] = std::pow(eligible[static_cast<std::size_t>(i)] - target(0), 2);
    for (int k = 1; k < count; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) {
                if (eligible[static_cast<std::size_t>(i)] - eligible[static_cast<std::size_t>(j)] < 2)
                    continue;
                const double c = cost[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j)] +
                                 std::pow(eligible[static_cast<std::size_t>(i)] - target(k), 2);
                if (c < cost[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)]) {
                    cost[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = c;
                    from[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = j;
                }
            }
    int best = -1;
    for (int i = 0; i < n; ++i)
        if (cost[static_cast<std::size_t>(count - 1)][static_cast<std::size_t>(i)] < inf &&
            (best < 0 || cost[static_cast<std::size_t>(count - 1)][static_cast<std::size_t>(i)] <
                             cost[static_cast<std::size_t>(count - 1)][static_cast<std::size_t>(best)]))
            best = i;
    if (best < 0) return {};
    std::vector<int> picked(static_cast<std::size_t>(count));
    for (int k = count - 1; k >= 0; --k) {
        picked[static_cast<std::size_t>(k)] = eligible[static_cast<std::size_t>(best)];
        best = from[static_cast<std::size_t>(k)][static_cast<std::size_t>(best)];
    }
    return picked;
}

}  // namespace

std::vector<MapEntry> layoutMap(const std::vector<int>& levelsPerWorld, std::string& error) {
    // Follow the moves.
    std::vector<Step> steps(1);
    bool nextIsGate = false;
    for (const char* m = kRoute; *m; ++m) {
        if (*m == ' ') continue;
        if (*m == '|') {
            nextIsGate = true;
            continue;
        }
        const int side = sideOf(*m);
        Step next;
        steps.back().exit = side;
        next.row = steps.back().row + mapRowStep(side);
        next.column = steps.back().column + mapColumnStep(side);
        next.entry = Directions::opposite(side);
        next.gate = nextIsGate;
        nextIsGate = false;
        steps.push_back(next);
    }

    const int count = static_cast<int>(steps.size());
    std::map<std::pair<int, int>, std::vector<int>> visits;
    for (int p = 0; p < count; ++p)
        visits[{steps[static_cast<std::size_t>(p)].row, steps[static_cast<std::size_t>(p)].column}].push_back(
            p);

    std::vector<MapEntry> path(static_cast<std::size_t>(count));
    std::vector<bool> straight(static_cast<std::size_t>(count), false);
    for (int p = 0; p < count; ++p) {
        const Step& s = steps[static_cast<std::size_t>(p)];
        MapEntry& e = path[static_cast<std::size_t>(p)];
        e.row = s.row;
        e.column = s.column;
        e.index1 = p;
        e.direction1 = s.entry;
        const auto& here = visits[{s.row, s.column}];
        if (p == 0) {
            e.type = TileTypes::PIPE_START;
            for (unsigned r = 0; r < 4; ++r)
                if (Directions::localToReal(Directions::DOWN, r) == s.exit &&
                    Directions::localToReal(Directions::UP, r) == s.entry)
                    e.rotation = r;
        } else if (p == count - 1) {
            e.type = TileTypes::PIPE_FINISH;
            for (unsigned r = 0; r < 4; ++r)
                if (Directions::localToReal(Directions::UP, r) == s.entry) e.rotation = r;
        } else if (s.gate) {
            e.type = TileTypes::PIPE_WORLD_UNLOCK;
        } else if (here.size() == 2) {
            const Step& a = steps[static_cast<std::size_t>(here[0])];
            const Step& b = steps[static_cast<std::size_t>(here[1])];
            const bool across = a.exit == Directions::opposite(a.entry);
            e.type = across ? TileTypes::PIPE_DOUBLE_STRAIGHT : TileTypes::PIPE_DOUBLE_L;
            for (unsigned r : rotationsFor(e.type, a.entry, a.exit)) {
                const auto second = rotationsFor(e.type, b.entry, b.exit);
                if (std::find(second.begin(), second.end(), r) != second.end()) {
                    e.rotation = r;
                    break;
                }
            }
            e.index1 = here[0];
            e.index2 = here[1];
            e.direction1 = a.entry;
            e.direction2 = b.entry;
        } else if (s.exit == Directions::opposite(s.entry)) {
            e.type = TileTypes::PIPE_STRAIGHT;
            e.rotation = rotationsFor(e.type, s.entry, s.exit).front();
            straight[static_cast<std::size_t>(p)] = true;
        } else {
            e.type = TileTypes::PIPE_L;
            e.rotation = rotationsFor(e.type, s.entry, s.exit).front();
        }
        if (here.size() > 2 || (here.size() == 2 && !TileTypes::isDouble(e.type))) {
            error = "the route runs through row " + std::to_string(s.row) + ", column " +
                    std::to_string(s.column) + " more often than a double piece allows";
            return {};
        }
    }

    // Level nodes: spread over the straight pieces of each world's stretch, between its gates.
    std::vector<int> gates;
    for (int p = 0; p < count; ++p)
        if (path[static_cast<std::size_t>(p)].type == TileTypes::PIPE_WORLD_UNLOCK) gates.push_back(p);
    const int worlds = static_cast<int>(levelsPerWorld.size());
    if (static_cast<int>(gates.size()) != worlds - 1) {
        error = "the route has " + std::to_string(gates.size()) + " gates for " + std::to_string(worlds) +
                " worlds";
        return {};
    }
    for (int w = 0; w < worlds; ++w) {
        const int from = w == 0 ? 1 : gates[static_cast<std::size_t>(w - 1)] + 1;
        const int to = w == worlds - 1 ? count - 2 : gates[static_cast<std::size_t>(w)] - 1;
        std::vector<int> eligible;
        for (int p = from; p <= to; ++p)
            if (straight[static_cast<std::size_t>(p)] &&
                rules::bandOfRow(path[static_cast<std::size_t>(p)].row) == w)
                eligible.push_back(p);
        const int levels = levelsPerWorld[static_cast<std::size_t>(w)];
        const std::vector<int> nodes = spread(eligible, levels);
        if (static_cast<int>(nodes.size()) != levels) {
            error = "world " + std::to_string(w) + "'s stretch holds " + std::to_string(eligible.size()) +
                    " straight pieces, too few for " + std::to_string(levels) + " level nodes two apart";
            return {};
        }
        for (int l = 0; l < levels; ++l) {
            MapEntry& e = path[static_cast<std::size_t>(nodes[static_cast<std::size_t>(l)])];
            e.type = TileTypes::PIPE_LEVEL;
            // Water enters a level node by its local LEFT or RIGHT side.
            e.rotation = (e.direction1 == Directions::LEFT || e.direction1 == Directions::RIGHT) ? 0 : 1;
            e.worldId = w;
            e.levelId = l;
        }
        if (w > 0) {
            MapEntry& g = path[static_cast<std::size_t>(gates[static_cast<std::size_t>(w - 1)])];
            g.worldId = w;
            g.totalStar = gateStars(w);
        }
    }

    // Ids: one per physical pipe, the two positions of a double piece share theirs; the entries
    // of a double piece are identical.
    std::map<std::pair<int, int>, int> ids;
    int next = 1;
    for (int p = 0; p < count; ++p) {
        MapEntry& e = path[static_cast<std::size_t>(p)];
        auto [it, added] = ids.insert({{e.row, e.column}, next});
        if (added) ++next;
        e.id = it->second;
        if (TileTypes::isDouble(e.type) && p == e.index2) e = path[static_cast<std::size_t>(e.index1)];
    }
    return path;
}

std::string drawMap(const std::vector<MapEntry>& path) {
    std::vector<std::string> grid(rules::MAP_ROWS, std::string(rules::MAP_COLUMNS * 3, ' '));
    for (int r = 0; r < rules::MAP_ROWS; ++r)
        for (int c = 0; c < rules::MAP_COLUMNS; ++c)
            if (rules::underHeader(r, c))
                grid[static_cast<std::size_t>(r)].replace(static_cast<std::size_t>(c * 3), 3, " ~ ");
    for (const MapEntry& e : path) {
        if (e.row < 0 || e.row >= rules::MAP_ROWS || e.column < 0 || e.column >= rules::MAP_COLUMNS) continue;
        std::string cell;
        switch (e.type) {
            case TileTypes::PIPE_START:
                cell = " S ";
                break;
            case TileTypes::PIPE_FINISH:
                cell = " F ";
                break;
            case TileTypes::PIPE_WORLD_UNLOCK:
                cell = "[G]";
                break;
            case TileTypes::PIPE_LEVEL: {
                const int n = e.levelId + 1;
                cell = (n < 10 ? " " : "") + std::to_string(n) +
                       std::string(1, static_cast<char>('a' + e.worldId));
                break;
            }
            case TileTypes::PIPE_DOUBLE_STRAIGHT:
            case TileTypes::PIPE_DOUBLE_L:
                cell = " + ";
                break;
            case TileTypes::PIPE_STRAIGHT:
                cell = e.rotation % 2 == 0 ? " | " : "---";
                break;
            default:
                cell = " o ";
                break;
        }
        grid[static_cast<std::size_t>(e.row)].replace(static_cast<std::size_t>(e.column * 3), 3, cell);
    }
    std::string out;
    for (int r = rules::MAP_ROWS - 1; r >= 0; --r) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d ", r);
        out += label + grid[static_cast<std::size_t>(r)] + "\n";
    }
    return out;
}

}  // namespace levels
