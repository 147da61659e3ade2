/*
 * Checks the text of a level file and collects problems, which break a rule, apart from figures,
 * which are only information. The text is read twice: as plain JSON, to see member names and their
 * order, and then by the game's own reader, whose data feeds all later checks. Each board is
 * counted and measured, the results are gathered per world, and neighbouring worlds are compared
 * to see that the difficulty rises. The map path is then followed as one water chain, position by
 * position. Text that is not JSON, or that the reader rejects, ends the check early; other
 * problems are added to the list and the work goes on. A second entry point solves the same boards
 * and draws them as text without judging them.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "LevelFile.h"
#include "LevelGenerator.h"
#include "MapLayout.h"
#include "Pieces.h"
#include "Rules.h"
#include "modules/level/model/LevelFileReader.h"
#include "modules/level/core/BoardSolver.h"
#include "modules/level/model/TileTypes.h"

namespace levels {

using qm::Directions;
using qm::TileTypes;
using Json = nlohmann::ordered_json;

namespace {

// Indices are printed as stored, counted from zero, so the first level of the file reads "world 0
// level 0".
std::string levelName(int w, int l) {
    return "world " + std::to_string(w) + " level " + std::to_string(l);
}

// ---------------------------------------------------------------- members and their order

void checkMembers(const Json& object, const std::vector<std::string>& expected, const std::string& where,
                  std::vector<std::string>& problems) {
    // A value that is not an object has no members to compare, so it passes here without a
    // message.
    if (!object.is_object()) return;
    // ordered_json keeps the members in the order of the text, whereas plain nlohmann::json would
    // sort them by name. Comparing the two lists therefore tests names and order at once: with "a,
    // b" expected, "b, a" fails just as "a" or "a, b, c" does.
    std::vector<std::string> keys;
    for (const auto& [k, v] : object.items()) keys.push_back(k);
    if (keys == expected) return;
    std::string want, have;
    for (const auto& k : expected) want += (want.empty() ? "" : ", ") + k;
    for (const auto& k : keys) have += (have.empty() ? "" : ", ") + k;
    problems.push_back(where + ": members should be " + want + " in this order, not " + have);
}

// Works on the raw JSON because member order can be seen only there. It descends from worlds to
// levels to pipes, and a list that is absent or not an array is skipped so that its neighbours
// still get checked. The path in each message grows with the descent, for example
// "worlds[1].levels[0].pipes[4]".
void checkLayout(const Json& root, std::vector<std::string>& problems) {
    checkMembers(root, topMembers(), "the file", problems);
    if (auto it = root.find("levelSelectPipes"); it != root.end() && it->is_array())
        for (std::size_t i = 0; i < it->size(); ++i)
            checkMembers((*it)[i], pathMembers(), "levelSelectPipes[" + std::to_string(i) + "]", problems);
    auto worlds = root.find("worlds");
    if (worlds == root.end() || !worlds->is_array()) return;
    for (std::size_t w = 0; w < worlds->size(); ++w) {
        const Json& world = (*worlds)[w];
        const std::string at = "worlds[" + std::to_string(w) + "]";
        checkMembers(world, worldMembers(), at, problems);
        auto levels = world.find("levels");
        if (levels == world.end() || !levels->is_array()) continue;
        for (std::size_t l = 0; l < levels->size(); ++l) {
            const Json& level = (*levels)[l];
            const std::string lat = at + ".levels[" + std::to_string(l) + "]";
            checkMembers(level, levelMembers(), lat, problems);
            auto pipes = level.find("pipes");
            if (pipes == level.end() || !pipes->is_array()) continue;
            for (std::size_t k = 0; k < pipes->size(); ++k) {
                const Json& tile = (*pipes)[k];
                const std::string tat = lat + ".pipes[" + std::to_string(k) + "]";
                checkMembers(tile, tileMembers(), tat, problems);
                // The reader places tiles by their order; the written place must agree with it.
                const auto r = tile.value("rInd", -1), c = tile.value("cInd", -1);
                // The list runs row by row. On a board 5 wide, entry 7 would belong at row 7 / 5 =
                // 1, column 7 % 5 = 2. An absent index reads as -1, which no place in the list can
                // equal, so it is reported too.
                if (r != static_cast<int>(k) / rules::BOARD_COLUMNS ||
                    c != static_cast<int>(k) % rules::BOARD_COLUMNS)
                    problems.push_back(tat + ": rInd " + std::to_string(r) + " and cInd " +
                                       std::to_string(c) + " do not match its place in the list");
                // Only a wrong type is reported here, such as 0 or 1 in place of false or true; an
                // absent member is left to the member comparison.
                if (auto lock = tile.find("isLocked"); lock != tile.end() && !lock->is_boolean())
                    problems.push_back(tat + ": isLocked should be true or false");
            }
        }
    }
}

// ---------------------------------------------------------------- boards

bool boardCode(unsigned type) {
    // The first test is a range, so it accepts each code numbered up to PIPE_DOUBLE_L. A new code
    // placed inside that range would count as a board piece without any change here, while one
    // above it has to be named.
    return type <= TileTypes::PIPE_DOUBLE_L || type == TileTypes::BLANK || type == TileTypes::PIPE_FOUR_WAY ||
           type == TileTypes::PIPE_COINED;
}

// Tally of one board, also used as the running sum of a world. Starts and finishes are judged
// board by board; locks, dead ends, doubles and four-ways are judged on the sum.
struct Counts {
    int starts = 0, finishes = 0, locked = 0, deadEnds = 0, doubles = 0, fourWays = 0, coins = 0, tees = 0;
};

// Each comparison adds 0 or 1, so one tile can raise several tallies: a locked dead end counts in
// both locked and deadEnds. Cells without a tile add nothing.
Counts count(const qm::LevelDataVO& level) {
    Counts n;
    for (std::uint32_t r = 0; r < level.rowCount; ++r)
        for (std::uint32_t c = 0; c < level.columnCount; ++c) {
            const qm::TileDataVO* t = level.tileAt(r, c);
            if (!t) continue;
            n.starts += t->type == TileTypes::PIPE_START;
            n.finishes += t->type == TileTypes::PIPE_FINISH;
            // A lock on a blank cell holds no piece in place, so it must not count towards the
            // rules on where locked pieces may appear.
            n.locked += t->isLocked && t->type != TileTypes::BLANK;
            n.deadEnds += t->type == TileTypes::PIPE_DEAD_END;
            n.doubles += TileTypes::isDouble(t->type);
            n.fourWays += t->type == TileTypes::PIPE_FOUR_WAY;
            n.coins += t->type == TileTypes::PIPE_COINED;
            n.tees += t->type == TileTypes::PIPE_T_CROSS;
        }
    return n;
}

// Used for the text drawings only. A code without a letter of its own falls through to the dot,
// the same mark an empty cell gets.
char letter(unsigned type) {
    switch (type) {
        case TileTypes::PIPE_T_CROSS:
            return 'T';
        case TileTypes::PIPE_L:
            return 'L';
        case TileTypes::PIPE_STRAIGHT:
            return 'I';
        case TileTypes::PIPE_DEAD_END:
            return 'D';
        case TileTypes::PIPE_START:
            return 'S';
        case TileTypes::PIPE_FINISH:
            return 'F';
        case TileTypes::PIPE_DOUBLE_STRAIGHT:
            return 'H';
        case TileTypes::PIPE_DOUBLE_L:
            return 'J';
        case TileTypes::PIPE_FOUR_WAY:
            return 'X';
        case TileTypes::PIPE_COINED:
            return 'C';
        default:
            return '.';
    }
}

// Draws the stored rotations when given null, otherwise those in the list, which must hold one
// entry per cell, row by row: on a board 5 wide, row 2, column 1 is entry 11. A cell is letter,
// rotation, lock mark and a space, so a locked straight at rotation 1 gives "I1! ". Columns line
// up as long as rotations have one digit.
std::string drawBoard(const qm::LevelDataVO& level, const std::vector<unsigned>* rotations) {
    std::string out;
    for (std::uint32_t r = 0; r < level.rowCount; ++r) {
        out += "    ";
        for (std::uint32_t c = 0; c < level.columnCount; ++c) {
            const qm::TileDataVO* t = level.tileAt(r, c);
            std::string cell = ".  ";
            if (t && t->type != TileTypes::BLANK) {
                const unsigned rot =
                    rotations ? (*rotations)[r * level.columnCount + c] : t->rotationMultiplier;
                cell = std::string(1, letter(t->type)) + std::to_string(rot) + (t->isLocked ? "!" : " ");
            }
            out += cell + " ";
        }
        out += "\n";
    }
    return out;
}

// What is kept of a level once its own checks are done, for the averages per world. windowPerTap
// stays 0 for a level that could not be solved, so solvable has to be looked at first.
struct LevelResult {
    LevelMetrics metrics;
    unsigned totalTime = 0;
    double windowPerTap = 0;  // seconds of the three-star window per needed tap
};

// ---------------------------------------------------------------- the world map

bool fillsFrom(unsigned type, unsigned rot, int side) {
    // Tells whether water arriving at a real side of the turned piece gets in. The types answered
    // here are the same ones checkMap's switch accepts on the path; a type added to one list needs
    // adding to the other, or the default ends the walk at that piece.
    switch (type) {
        case TileTypes::PIPE_START:
        case TileTypes::PIPE_WORLD_UNLOCK:
            return true;  // the start takes water from any side, the gate fills by its own rules
        case TileTypes::PIPE_LEVEL: {
            // The node is judged in its own unturned frame, where its two ends are left and right,
            // so one test covers all rotations.
            const int local = Directions::realToLocal(side, rot);
            return local == Directions::LEFT || local == Directions::RIGHT;
        }
        case TileTypes::PIPE_L:
        case TileTypes::PIPE_STRAIGHT:
        case TileTypes::PIPE_FINISH:
        case TileTypes::PIPE_DOUBLE_STRAIGHT:
        case TileTypes::PIPE_DOUBLE_L:
            return takesFrom(type, rot, side);
        default:
            return false;
    }
}

// The side the chain's water leaves a piece by, -1 where it goes no further.
int leaves(unsigned type, unsigned rot, int side) {
    // The side is expected to be one that fillsFrom accepts: for a level node the opposite side is
    // an end only if the entry side was one.
    switch (type) {
        case TileTypes::PIPE_START:
            // The start has one fixed outlet, its local down side turned by the rotation, and the
            // entry side plays no part.
            return Directions::localToReal(Directions::DOWN, rot);
        case TileTypes::PIPE_WORLD_UNLOCK:
            return Directions::opposite(side);  // straight through the bottle
        case TileTypes::PIPE_LEVEL:
            return Directions::opposite(side);  // in by one end, out by the other
        default: {
            const auto out = outputsOf(type, rot, side);
            // A chain can go on only where there is exactly one way out. A piece with no outlet
            // and a piece that splits the water both give -1, since neither names a single next
            // position.
            return out.size() == 1 ? out[0] : -1;
        }
    }
}

void checkMap(const qm::WorldModelDataVO& data, std::vector<std::string>& problems,
              std::vector<std::string>& figures) {
    // A map that is absent is treated like an empty path and so gets the same message below. The
    // conditional yields a temporary list of shared pointers, which the const reference keeps
    // alive until the function ends.
    const auto& pipes = data.levelSelect ? data.levelSelect->sortedPipes
                                         : std::vector<std::shared_ptr<qm::LevelSelectTileDataVO>>{};
    const int count = static_cast<int>(pipes.size());
    // Leaving here matters for what follows, because the code below reads position 0 without a
    // further test.
    if (count == 0) {
        problems.push_back("levelSelectPipes: the map has no path");
        return;
    }
    std::map<std::pair<int, int>, int> levelsOf;  // (world, level) -> position
    std::vector<int> worldLevels;
    for (const auto& w : data.allWorlds) worldLevels.push_back(static_cast<int>(w->levels.size()));
    const int worlds = static_cast<int>(worldLevels.size());

    auto at = [](int p) { return "levelSelectPipes[" + std::to_string(p) + "]"; };
    // Entry sides are looked up by position, not by piece, so a double piece can be entered from
    // one side on its first pass and from another on its second.
    auto sideAt = [&](int p) {
        const auto& dic = pipes[static_cast<std::size_t>(p)]->directionDic;
        auto it = dic.find(p);
        return it == dic.end() ? Directions::LEFT : it->second;  // the chain's default
    };

    if (pipes[0]->type != TileTypes::PIPE_START) problems.push_back(at(0) + ": position 0 is not the start");
    // These two maps tie ids and cells together in both directions: an id may not appear on two
    // cells, and a cell may not hold two pipes. The exception is a double piece, which is met
    // twice with the same id on the same cell.
    std::map<int, std::pair<int, int>> cellOfId;
    std::map<std::pair<int, int>, int> idOfCell;
    std::vector<int> nodes, gates;
    for (int p = 0; p < count; ++p) {
        const qm::LevelSelectTileDataVO& e = *pipes[static_cast<std::size_t>(p)];
        const std::pair<int, int> cell{e.rowIndex, e.columnIndex};
        // A position off the map is reported but not skipped, so one run shows its other problems
        // as well.
        if (e.rowIndex < 0 || e.rowIndex >= rules::MAP_ROWS || e.columnIndex < 0 ||
            e.columnIndex >= rules::MAP_COLUMNS)
            problems.push_back(at(p) + ": off the map");
        if (rules::underHeader(e.rowIndex, e.columnIndex))
            problems.push_back(at(p) + ": under a divider's header");
        const bool isDouble = TileTypes::isDouble(e.type);
        switch (e.type) {
            case TileTypes::PIPE_START:
                if (p != 0) problems.push_back(at(p) + ": a second start");
                break;
            case TileTypes::PIPE_L:
            case TileTypes::PIPE_STRAIGHT:
            case TileTypes::PIPE_FINISH:
            case TileTypes::PIPE_DOUBLE_STRAIGHT:
            case TileTypes::PIPE_DOUBLE_L:
                break;
            case TileTypes::PIPE_LEVEL:
                // Nodes and gates are gathered in path order. The order, spacing and gate checks
                // further down rely on these lists being ascending.
                nodes.push_back(p);
                break;
            case TileTypes::PIPE_WORLD_UNLOCK:
                gates.push_back(p);
                break;
            default:
                problems.push_back(at(p) + ": type " + std::to_string(e.type) +
                                   " is no piece the map's single water chain can follow");
        }
        // Positions and ids: a double piece is listed at both of its positions with identical
        // content and one id; every other piece has its own id.
        if (isDouble) {
            // A double piece crossed at positions 4 and 9 carries ind1 4 and ind2 9 and is listed
            // at both. Entry 4 then looks up 9 as its partner, and entry 9 looks up 4.
            if (e.index1 >= e.index2 || (p != e.index1 && p != e.index2))
                problems.push_back(at(p) +
                                   ": a double piece must stand at ind1 < ind2, one of them its position");
            const int other = p == e.index1 ? e.index2 : e.index1;
            // The partner's position comes straight from the file, so it is tested against the
            // path's length before it is used as an index.
            if (other >= 0 && other < count) {
                const auto& o = *pipes[static_cast<std::size_t>(other)];
                if (o.type != e.type || o.rowIndex != e.rowIndex || o.columnIndex != e.columnIndex ||
                    o.rotationMultiplier != e.rotationMultiplier || o.index1 != e.index1 ||
                    o.index2 != e.index2 || o.direction1 != e.direction1 || o.direction2 != e.direction2 ||
                    o.id != e.id || o.levelId != e.levelId || o.worldId != e.worldId ||
                    o.totalStarInput != e.totalStarInput)
                    problems.push_back(at(p) + ": its double piece's other position " +
                                       std::to_string(other) + " differs");
            }
        } else if (e.index1 != p || e.index2 != 0 || e.direction2 != 0) {
            problems.push_back(at(p) + ": a single piece has ind1 equal to its position, ind2 0 and dInd2 0");
        }
        // Meeting a known id is fine as long as it is on the same cell, which is what happens at a
        // double piece's second position.
        if (auto it = cellOfId.find(static_cast<int>(e.id)); it != cellOfId.end() && it->second != cell)
            problems.push_back(at(p) + ": id " + std::to_string(e.id) + " is used by another pipe");
        cellOfId[static_cast<int>(e.id)] = cell;
        // insert does not replace an existing entry, so after a collision c still points to the id
        // that was first seen on this cell.
        auto [c, added] = idOfCell.insert({cell, static_cast<int>(e.id)});
        // Even an equal id is no excuse for a piece that is not double: two plain pipes on one
        // cell are reported whatever their ids are.
        if (!added && (c->second != static_cast<int>(e.id) || !isDouble))
            problems.push_back(at(p) + ": a second pipe at row " + std::to_string(cell.first) + ", column " +
                               std::to_string(cell.second) +
                               " (the path crosses itself outside a double piece)");
        // A gate names the world it opens but no level, so a nonzero levelId is reported on gates
        // too, and a nonzero worldId only on the other pipes.
        if (e.type != TileTypes::PIPE_LEVEL &&
            (e.levelId != 0 || (e.type != TileTypes::PIPE_WORLD_UNLOCK && e.worldId != 0)))
            problems.push_back(at(p) + ": levelId and worldId are for level nodes and gates only");
        if (e.type != TileTypes::PIPE_WORLD_UNLOCK && e.totalStarInput != 0)
            problems.push_back(at(p) + ": totalStar is for gates only");
    }

    // Continuity, with the water chain's rules: the entry side of each position (the map's
    // side list, left where it has none) is one the piece fills from; the next position is the
    // neighbour on the side the water leaves by, entered from the opposite side.
    for (int p = 0; p < count; ++p) {
        const auto& e = *pipes[static_cast<std::size_t>(p)];
        const int side = sideAt(p);
        // The walk ends at the first break in the chain. The later positions are reached only
        // through this one, so going on would add messages that follow from the same cause.
        if (!fillsFrom(e.type, e.rotationMultiplier, side)) {
            problems.push_back(at(p) + ": does not fill from its entry side " + std::to_string(side) +
                               "; the chain would rest there");
            break;
        }
        // Tested on the second pass only, when both passes are known. The first pass occupies its
        // entry side and its outlet: if it came in on the left and left on the right, the second
        // pass may enter by neither of them. The walk carries on after this message, as the chain
        // itself is not broken.
        if (TileTypes::isDouble(e.type) && p == e.index2) {
            const int first = e.direction1;
            const int firstOut = leaves(e.type, e.rotationMultiplier, first);
            if (side == first || side == firstOut)
                problems.push_back(at(p) + ": both passes through the double piece use the same channel");
        }
        // The last position has no successor, so it needs no outlet; a piece that gives -1 may end
        // the path but may not stand in its middle.
        if (p + 1 == count) break;
        const int out = leaves(e.type, e.rotationMultiplier, side);
        const auto& n = *pipes[static_cast<std::size_t>(p + 1)];
        // The test for a negative side comes first, so the step functions are never asked about a
        // side that does not exist.
        if (out < 0 || n.rowIndex != e.rowIndex + mapRowStep(out) ||
            n.columnIndex != e.columnIndex + mapColumnStep(out)) {
            problems.push_back(at(p + 1) + ": is not the neighbour on the side the water leaves position " +
                               std::to_string(p) + " by");
            break;
        }
        // Being on the right cell is not enough, as the next position must also record the shared
        // edge as its entry side. Water leaving to the right has to be entered from the left.
        if (sideAt(p + 1) != Directions::opposite(out)) {
            problems.push_back(at(p + 1) + ": is not entered from the side facing position " +
                               std::to_string(p));
            break;
        }
    }

    // Level nodes, world by world, each in its band; gates between the worlds.
    std::vector<std::pair<int, int>> order;
    // Builds the list the path should show: worlds of 2 and 1 levels give (0,0), (0,1), (1,0). One
    // comparison with the nodes in path order then finds absent, repeated, swapped and unknown
    // levels alike.
    for (int w = 0; w < worlds; ++w)
        for (int l = 0; l < worldLevels[static_cast<std::size_t>(w)]; ++l) order.push_back({w, l});
    std::vector<std::pair<int, int>> seen;
    for (int p : nodes) {
        const auto& e = *pipes[static_cast<std::size_t>(p)];
        seen.push_back({e.worldId, e.levelId});
        // If a level appears twice the later position stays in the map, and the comparison with
        // the expected order reports the repetition.
        levelsOf[{e.worldId, e.levelId}] = p;
        // The world number doubles as the number of the band of rows that its nodes must stand in.
        if (rules::bandOfRow(e.rowIndex) != e.worldId)
            problems.push_back(at(p) + ": the node of " + levelName(e.worldId, e.levelId) +
                               " is outside its band");
    }
    if (seen != order)
        problems.push_back(
            "levelSelectPipes: the level nodes are not one per level, in order, world by world (" +
            std::to_string(seen.size()) + " nodes for " + std::to_string(order.size()) + " levels)");
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        const int gap = nodes[k] - nodes[k - 1];
        const bool sameWorld = pipes[static_cast<std::size_t>(nodes[k])]->worldId ==
                               pipes[static_cast<std::size_t>(nodes[k - 1])]->worldId;
        // The gap is a difference of positions, so nodes at 3 and 7 are 4 apart with three pipes
        // between them. The lower limit holds everywhere; the upper one only inside a world, as
        // the stretch between two worlds also has to hold a gate.
        if (gap < 2 || (sameWorld && gap > 8))
            problems.push_back(at(nodes[k]) + ": " + std::to_string(gap) +
                               " positions after the previous level node; keep them 2 to 8 apart");
    }
    int levelsBefore = 0;
    // Gates are handed out in path order: the first belongs to world 1, the second to world 2.
    // World 0 needs none, which is why the loop starts at 1.
    std::size_t gateIndex = 0;
    for (int w = 1; w < worlds; ++w) {
        levelsBefore += worldLevels[static_cast<std::size_t>(w - 1)];
        auto last = levelsOf.find({w - 1, worldLevels[static_cast<std::size_t>(w - 1)] - 1});
        auto first = levelsOf.find({w, 0});
        if (gateIndex >= gates.size()) {
            problems.push_back("levelSelectPipes: no gate in front of world " + std::to_string(w));
            continue;
        }
        const int g = gates[gateIndex++];
        const auto& e = *pipes[static_cast<std::size_t>(g)];
        // The two tests for an absent node come before the positions are read, because an end
        // iterator must not be dereferenced.
        if (last == levelsOf.end() || first == levelsOf.end() || g < last->second || g > first->second)
            problems.push_back(at(g) + ": the gate of world " + std::to_string(w) +
                               " is not between the last level of the world before and its level 0");
        if (e.worldId != w)
            problems.push_back(at(g) + ": the gate in front of world " + std::to_string(w) + " opens world " +
                               std::to_string(e.worldId));
        if (e.columnIndex > rules::GATE_LAST_COLUMN)
            problems.push_back(at(g) + ": a gate stands in columns 0 to 2 (the headers sit on the right)");
        // A level gives at most three stars. With 10 levels in each world, the gate of world 2
        // could ask for at most 3 x 20 = 60; anything above that could never be opened.
        if (e.totalStarInput <= 0 || e.totalStarInput > 3 * levelsBefore)
            problems.push_back(at(g) + ": asks for " + std::to_string(e.totalStarInput) +
                               " stars; a gate asks for 1 to 3 x the " + std::to_string(levelsBefore) +
                               " levels before it");
        figures.push_back("gate of world " + std::to_string(w) + ": " + std::to_string(e.totalStarInput) +
                          " of " + std::to_string(3 * levelsBefore) + " stars, position " +
                          std::to_string(g));
    }
    // Gates left over after each world took its own are surplus, and the first of them stands for
    // the rest in the message.
    if (gateIndex < gates.size())
        problems.push_back(at(gates[gateIndex]) + ": a gate for a world that does not exist");

    // The chain's stop rules: with the player at each level in turn (every level before it
    // finished), the water stops at that level's node; after a world's last level it stops at the
    // next world's gate; after the very last level it runs to the end.
    auto stopFor = [&](int uw, int ul, int finishedUpTo /* levels finished, in order */) {
        // Returns the first position where the water halts for a player at level ul of world uw,
        // or count if nothing halts it. finishedUpTo is a number of levels counted across worlds,
        // so with 10 levels in world 0, level 3 of world 1 has place 13 and is finished once
        // finishedUpTo is at least 14.
        for (int p = 0; p < count; ++p) {
            const auto& e = *pipes[static_cast<std::size_t>(p)];
            if (e.type == TileTypes::PIPE_LEVEL && e.worldId >= 0 && e.worldId < worlds) {
                const int levels = worldLevels[static_cast<std::size_t>(e.worldId)];
                int place = e.levelId;
                for (int w = 0; w < e.worldId; ++w) place += worldLevels[static_cast<std::size_t>(w)];
                const bool finished = place < finishedUpTo;
                // World and level are compared separately, so with the player at level 4 of world
                // 0 the node of world 1, level 0 would not halt the water. It is the gate in front
                // of world 1 that does so. Only a world's last level looks at finished, which lets
                // the water pass on to the gate after that level is won.
                if (e.worldId >= uw && e.levelId >= ul &&
                    (e.levelId < levels - 1 || (e.levelId == levels - 1 && !finished)))
                    return p;
            }
            // Gates of worlds up to the player's own let the water through; only one that leads to
            // a later world halts it.
            if (e.type == TileTypes::PIPE_WORLD_UNLOCK && e.worldId > uw) return p;
        }
        return count;
    };
    // Number of levels before the one being tried, across all worlds. It advances in the loop
    // header, so a level without a node is still counted and the later places stay right.
    int place = 0;
    for (int w = 0; w < worlds; ++w) {
        const int levels = worldLevels[static_cast<std::size_t>(w)];
        for (int l = 0; l < levels; ++l, ++place) {
            auto node = levelsOf.find({w, l});
            // A level without a node has already been reported by the order comparison, and there
            // is no position to compare with.
            if (node == levelsOf.end()) continue;
            const int stop = stopFor(w, l, place);
            if (stop != node->second)
                problems.push_back("the map's water does not stop at " + levelName(w, l) + " (position " +
                                   std::to_string(node->second) + ") but at position " +
                                   std::to_string(stop));
        }
        // After the inner loop, place includes this world's last level. With 10 levels in world 0
        // it is 10, and level 9 with place 9 now counts as finished, so the water should go past
        // its node.
        const int stop = stopFor(w, levels - 1, place);
        const bool last = w == worlds - 1;
        // The last world has no gate after it, so the water must reach count. For the others a
        // stop equal to count is tested first, because there is no pipe at that index.
        if (last ? stop != count
                 : (stop >= count ||
                    pipes[static_cast<std::size_t>(stop)]->type != TileTypes::PIPE_WORLD_UNLOCK))
            problems.push_back("after the last level of world " + std::to_string(w) +
                               " the map's water stops at position " + std::to_string(stop) +
                               (last ? " instead of running to the end" : " instead of the next gate"));
    }
    std::string spacing;
    for (int w = 0; w < worlds; ++w) {
        int lo = 1 << 20, hi = 0, first = -1, lastNode = -1;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            // The node list covers the whole path. Filtering by world and starting lastNode afresh
            // for each keeps the stretch across a gate out of the spacing figures.
            if (pipes[static_cast<std::size_t>(nodes[k])]->worldId != w) continue;
            if (first < 0) first = nodes[k];
            if (lastNode >= 0) {
                lo = std::min(lo, nodes[k] - lastNode);
                hi = std::max(hi, nodes[k] - lastNode);
            }
            lastNode = nodes[k];
        }
        if (first >= 0)
            figures.push_back("map, world " + std::to_string(w) + ": nodes at positions " +
                              std::to_string(first) + " to " + std::to_string(lastNode) + ", " +
                              std::to_string(lo) + " to " + std::to_string(hi) + " apart");
    }
    figures.push_back("map: " + std::to_string(count) + " positions");
}

}  // namespace

// ---------------------------------------------------------------- the whole file

CheckReport checkLevelFile(const std::string& text) {
    CheckReport report;
    auto& problems = report.problems;
    // The null callback and the false flag make the parser return a discarded value on bad input
    // instead of throwing, so broken text becomes a message in the report.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        problems.push_back("the file is not JSON");
        return report;
    }
    // Runs before the reader so that the layout messages are already in the report if the reader
    // then rejects the file.
    checkLayout(root, problems);
    std::string error;
    const auto data = qm::LevelFileReader::parse(text, error);
    if (!data) {
        problems.push_back("the game's reader rejects the file: " + error);
        return report;
    }
    if (data->version != 1) problems.push_back("version is " + std::to_string(data->version) + ", not 1");
    // A wrong number of worlds does not stop the check; the loops below follow the number actually
    // found.
    if (static_cast<int>(data->allWorlds.size()) != rules::WORLDS)
        problems.push_back(std::to_string(data->allWorlds.size()) + " worlds instead of " +
                           std::to_string(rules::WORLDS));

    std::vector<std::vector<LevelResult>> results;
    std::vector<Counts> worldCounts;
    std::set<unsigned> worldZeroKinds;
    const auto started = std::chrono::steady_clock::now();
    for (std::size_t w = 0; w < data->allWorlds.size(); ++w) {
        const auto& world = *data->allWorlds[w];
        const std::string at = "world " + std::to_string(w);
        if (world.id != w)
            problems.push_back(at + ": id " + std::to_string(world.id) + " instead of " + std::to_string(w));
        if (world.name.empty()) problems.push_back(at + ": no name");
        if (static_cast<int>(world.levels.size()) < rules::MIN_LEVELS)
            problems.push_back(at + ": " + std::to_string(world.levels.size()) + " levels, fewer than " +
                               std::to_string(rules::MIN_LEVELS));
        // Opened before the levels are visited, so that a world without levels still has its own
        // entry and results stays aligned with allWorlds.
        results.emplace_back();
        Counts total;
        for (std::size_t l = 0; l < world.levels.size(); ++l) {
            const qm::LevelDataVO& level = *world.levels[l];
            const std::string where = levelName(static_cast<int>(w), static_cast<int>(l));
            if (level.levelIndex != l) problems.push_back(where + ": id " + std::to_string(level.levelIndex));
            if (level.worldId != world.id)
                problems.push_back(where + ": worldId " + std::to_string(level.worldId));
            // An unusual total is only noted as a figure, while a total of zero counts as a
            // problem.
            if (level.totalPoint != rules::POINTS)
                report.figures.push_back(where + ": totalPoint " + std::to_string(level.totalPoint) +
                                         " (not " + std::to_string(rules::POINTS) + ")");
            if (level.totalPoint == 0) problems.push_back(where + ": totalPoint 0");
            const Counts n = count(level);
            if (n.starts != 1 || n.finishes != 1)
                problems.push_back(where + ": " + std::to_string(n.starts) + " starts and " +
                                   std::to_string(n.finishes) + " finishes; a board has exactly one of each");
            for (std::uint32_t r = 0; r < level.rowCount; ++r)
                for (std::uint32_t c = 0; c < level.columnCount; ++c) {
                    const qm::TileDataVO* t = level.tileAt(r, c);
                    if (!t) continue;
                    if (!boardCode(t->type))
                        problems.push_back(where + ": code " + std::to_string(t->type) + " at row " +
                                           std::to_string(r) + ", column " + std::to_string(c) +
                                           " does not belong on a level board");
                    // A set, so that the rule on what world 0 may teach later gives one message
                    // per kind of piece, however many boards hold it.
                    if (w == 0) worldZeroKinds.insert(t->type);
                }
            total.locked += n.locked;
            total.deadEnds += n.deadEnds;
            total.doubles += n.doubles;
            total.fourWays += n.fourWays;
            total.coins += n.coins;

            LevelResult result;
            result.metrics = measure(level);
            result.totalTime = level.totalTime;
            const LevelMetrics& m = result.metrics;
            if (m.storedSolved) problems.push_back(where + ": already solved as stored");
            // Steps and taps describe a winning arrangement, so the timing checks are made only
            // when there is one. A solver that gave up gets its own message, as that does not
            // prove the board unwinnable.
            if (!m.solvable) {
                problems.push_back(where + (m.gaveUp ? ": the solver gave up" : ": cannot be won"));
            } else {
                if (m.coins > 0 && !m.coinReachable)
                    problems.push_back(where + ": no winning arrangement fills its coin pipe");
                // This check and the next hold the clock from below: enough time to finish, and
                // enough to earn three stars. The one after them holds it from above, so that
                // three stars still ask for quick play.
                if (!rules::finishable(level.totalTime, m.finishStep))
                    problems.push_back(where + ": " + std::to_string(level.totalTime) +
                                       " s are too few to finish at the water's pace");
                // A coin pipe that no winning arrangement fills has been reported above. It is
                // then left out here, so the level is still judged by its plain way to the finish.
                const bool coin = m.coins > 0 && m.coinReachable;
                if (!rules::threeStarsPossible(level.totalTime, m.finishStep, m.taps) ||
                    (coin && !rules::threeStarsPossible(level.totalTime, m.coinFinishStep, m.coinTaps)))
                    problems.push_back(where + ": " + std::to_string(level.totalTime) +
                                       " s leave no three stars even for the fastest play");
                if (!rules::threeStarsNeedQuickPlay(level.totalTime, m.finishStep))
                    problems.push_back(where + ": " + std::to_string(level.totalTime) +
                                       " s give three stars to a player who only keeps ahead of the water");
                if (w == 0 && static_cast<int>(l) < rules::LEARNING_LEVELS) {
                    const double room = rules::waterReaches(m.firstTurnStep);
                    // The line is written once and used twice, as a figure for each learning level
                    // and as the beginning of the problem when the room is too short.
                    std::ostringstream line;
                    line << where << " teaches: the water reaches the first piece to turn (flow step "
                         << m.firstTurnStep << ") after " << room << " s";
                    report.figures.push_back(line.str());
                    if (!rules::leavesRoomToLearn(m.firstTurnStep))
                        problems.push_back(line.str() + "; a first level leaves a newcomer at least " +
                                           std::to_string(static_cast<int>(rules::LEARNING_ROOM)) + " s");
                }
                const int step = coin ? m.coinFinishStep : m.finishStep;
                const unsigned taps = coin ? m.coinTaps : m.taps;
                // The time that may pass before three stars are lost, less the quick finish, is
                // shared among the taps. If THREE_STAR_LEFT were 0.5, a 60 s clock with a quick
                // finish of 10 s and 8 taps would give (30 - 10) / 8 = 2.5 s per tap. The divisor
                // is at least 1, so a level without taps does not divide by zero.
                result.windowPerTap =
                    ((1.0 - rules::THREE_STAR_LEFT) * level.totalTime - rules::quickFinish(step)) /
                    std::max(1u, taps);
            }
            // Stored for unsolvable levels too, so an entry's index is always its level's index.
            results.back().push_back(result);
        }
        worldCounts.push_back(total);
    }
    report.solverSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The difficulty curve: world 0 teaches with straights, bends and T-crosses; locks, dead
    // ends and double pieces come in world 1, four-ways in world 2; ways grow longer and the
    // three-star window per tap shrinks from world to world.
    if (!worldCounts.empty()) {
        for (unsigned k : worldZeroKinds)
            if (k != TileTypes::PIPE_STRAIGHT && k != TileTypes::PIPE_L && k != TileTypes::PIPE_T_CROSS &&
                k != TileTypes::PIPE_START && k != TileTypes::PIPE_FINISH && k != TileTypes::BLANK &&
                k != TileTypes::PIPE_COINED)
                problems.push_back("world 0 teaches with straights, bends and T-crosses, but holds code " +
                                   std::to_string(k));
        if (worldCounts[0].locked > 0) problems.push_back("world 0 holds locked pieces");
    }
    // One of each kind anywhere in the world is enough, because the sums run over all its boards.
    // The size test comes first, as a file may hold fewer worlds.
    if (worldCounts.size() > 1 &&
        (worldCounts[1].locked == 0 || worldCounts[1].deadEnds == 0 || worldCounts[1].doubles == 0))
        problems.push_back("world 1 brings locked pieces, dead ends and double pieces");
    if (worldCounts.size() > 2 && worldCounts[2].fourWays == 0)
        problems.push_back("world 2 brings four-ways");
    std::vector<double> meanStep, meanWindow;
    for (std::size_t w = 0; w < results.size(); ++w) {
        // The lower bounds start far above real values and the upper ones at zero, so the first
        // solvable level sets both.
        int lo = 1 << 20, hi = 0;
        unsigned tlo = 1u << 30, thi = 0;
        double steps = 0, window = 0, nodes = 0;
        int coins = 0;
        for (const LevelResult& r : results[w]) {
            if (!r.metrics.solvable) continue;
            lo = std::min(lo, r.metrics.finishStep);
            hi = std::max(hi, r.metrics.finishStep);
            tlo = std::min(tlo, r.totalTime);
            thi = std::max(thi, r.totalTime);
            steps += r.metrics.finishStep;
            window += r.windowPerTap;
            nodes += static_cast<double>(r.metrics.nodes);
            coins += r.metrics.coins > 0;
        }
        // At least 1, so that a world without levels gives means of 0 rather than a division by
        // zero.
        const double n = std::max<std::size_t>(1, results[w].size());
        meanStep.push_back(steps / n);
        meanWindow.push_back(window / n);
        std::ostringstream line;
        line.precision(2);
        line << std::fixed << "world " << w << " \"" << data->allWorlds[w]->name
             << "\": " << results[w].size() << " levels, ways of " << lo << " to " << hi << " pieces (mean "
             << steps / n << "), clocks of " << tlo << " to " << thi << " s, " << coins
             << " with a coin pipe, three-star window " << window / n
             << " s per tap; solver positions per level " << nodes / n;
        report.figures.push_back(line.str());
    }
    for (std::size_t w = 1; w < meanStep.size(); ++w) {
        // Equality is reported as well. With mean ways of 12, 14.5 and 14.5 pieces, world 1 passes
        // and world 2 does not; the three-star window must likewise shrink strictly from each
        // world to the next.
        if (meanStep[w] <= meanStep[w - 1])
            problems.push_back("the ways of world " + std::to_string(w) +
                               " are not longer on average than those of world " + std::to_string(w - 1));
        if (meanWindow[w] >= meanWindow[w - 1])
            problems.push_back("the times of world " + std::to_string(w) +
                               " are not tighter than those of world " + std::to_string(w - 1));
    }

    // Needs only the parsed data, not the solver's results, so it also runs for a file whose
    // boards had problems.
    checkMap(*data, problems, report.figures);
    std::ostringstream t;
    t.precision(3);
    t << std::fixed << "solver: " << report.solverSeconds << " s for the whole file";
    report.figures.push_back(t.str());
    return report;
}

// Prints every level as stored and, where a solution is found, as won, followed by the map. It
// solves the boards itself and shares no results with checkLevelFile; a file the reader rejects
// gives just the error text.
std::string describeLevels(const std::string& text) {
    std::string error;
    const auto data = qm::LevelFileReader::parse(text, error);
    if (!data) return "the game's reader rejects the file: " + error + "\n";
    std::ostringstream out;
    for (const auto& world : data->allWorlds)
        for (const auto& level : world->levels) {
            const auto best = qm::BoardSolver::solve(*level);
            out << levelName(static_cast<int>(level->worldId), static_cast<int>(level->levelIndex)) << ": "
                << level->totalTime << " s";
            // The steps, taps and rotations are read only when a solution was found. A solution
            // without turns has no first turn, which is printed as step 0.
            if (best.found)
                out << ", way of " << best.finishStep << " pieces, " << best.taps << " taps, first turn at step "
                    << (best.turns.empty() ? 0 : best.turns.front().step);
            else
                out << ", no solution";
            out << "\n  stored:\n" << drawBoard(*level, nullptr);
            // The solver's rotations take the place of the stored ones, so the two drawings differ
            // just where a piece has to be turned.
            if (best.found) out << "  won:\n" << drawBoard(*level, &best.rotations);
        }
    out << "\nmap:\n" << drawMap(mapEntriesOf(*data->levelSelect));
    return out.str();
}

}  // namespace levels
