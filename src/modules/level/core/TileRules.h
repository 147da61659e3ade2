#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "modules/level/model/Directions.h"
#include "modules/level/model/TileTypes.h"

namespace qm {

// A small list of sides (at most four), in the order they were added.
class SideList {
  public:
    constexpr SideList() = default;
    constexpr SideList(std::initializer_list<int> sides) {
        for (int s : sides) push(s);
    }
    constexpr void push(int side) {
        if (_count < 4) _sides[static_cast<std::size_t>(_count++)] = static_cast<std::int8_t>(side);
    }
    constexpr int size() const { return _count; }
    constexpr bool empty() const { return _count == 0; }
    constexpr int operator[](int i) const { return _sides[static_cast<std::size_t>(i)]; }
    constexpr const std::int8_t* begin() const { return _sides.data(); }
    constexpr const std::int8_t* end() const { return _sides.data() + _count; }

  private:
    std::array<std::int8_t, 4> _sides{};
    int _count = 0;
};

// What a tile code does with water, in the piece's own (local) sides. The flow graph's nodes,
// the solver and the level tool all read it from TileRules.
struct TileRule {
    // One local entry side: whether it takes water, and the local sides the water leaves by, in
    // order. An entry without outputs may still take water (dead end, coin pipe).
    struct Entry {
        bool takes = false;
        SideList outputs;
    };
    using Entries = std::array<Entry, 4>;  // by local side

    const char* nodeName = "PathNode";  // the flow graph node's kind, for debug lines
    bool carriesWater = false;          // the flow graph makes a node for it
    bool turnsInPlay = false;           // a tap turns it during play, unless it is locked
    Entries entries{};
    // Two channels (the double pieces), each a pair of local sides, visited, filled and emptied
    // on its own.
    bool twoChannels = false;
    std::array<std::array<int, 2>, 2> channels{};
};

namespace tile_rules {

constexpr int L = Directions::LEFT, R = Directions::RIGHT, U = Directions::UP, D = Directions::DOWN;

constexpr TileRule::Entry in(std::initializer_list<int> outputs) {
    return {true, SideList(outputs)};
}
constexpr TileRule::Entry closed() {
    return {};
}
// Entries in the order LEFT, RIGHT, UP, DOWN.
constexpr TileRule flow(const char* name, bool turns, TileRule::Entries entries) {
    TileRule r;
    r.nodeName = name;
    r.carriesWater = true;
    r.turnsInPlay = turns;
    r.entries = entries;
    return r;
}
constexpr TileRule withChannels(TileRule r, std::array<int, 2> first, std::array<int, 2> second) {
    r.twoChannels = true;
    r.channels = {first, second};
    return r;
}

inline constexpr TileRule kNone{};
inline constexpr std::array<TileRule, TileTypes::LAST_CODE + 1> kRules = [] {
    std::array<TileRule, TileTypes::LAST_CODE + 1> t{};
    t[TileTypes::PIPE_T_CROSS] = flow("PathNodeTCross", true, {in({D, R}), in({D, L}), closed(), in({L, R})});
    t[TileTypes::PIPE_L] = flow("PathNodeL", true, {in({D}), closed(), closed(), in({L})});
    t[TileTypes::PIPE_STRAIGHT] = flow("PathNodeStraight", true, {closed(), closed(), in({D}), in({U})});
    // Takes water through one side and passes nothing on.
    t[TileTypes::PIPE_DEAD_END] = flow("PathNodeDeadEnd", false, {closed(), in({}), closed(), closed()});
    // Entered through its local UP side, passes the water on through DOWN.
    t[TileTypes::PIPE_START] = flow("PathNodeStart", false, {closed(), closed(), in({D}), closed()});
    // Reached only through its local UP side; the water goes on out of DOWN.
    t[TileTypes::PIPE_FINISH] = flow("PathNodeFinish", false, {closed(), closed(), in({D}), closed()});
    t[TileTypes::PIPE_DOUBLE_STRAIGHT] = withChannels(
        flow("PathNodeDoubleStraight", true, {in({R}), in({L}), in({D}), in({U})}), {L, R}, {U, D});
    t[TileTypes::PIPE_DOUBLE_L] =
        withChannels(flow("PathNodeDoubleL", true, {in({U}), in({D}), in({L}), in({R})}), {L, U}, {R, D});
    // Water from any side leaves through the three others.
    t[TileTypes::PIPE_FOUR_WAY] =
        flow("PathNodeFourWay", true, {in({D, R, U}), in({D, L, U}), in({L, R, D}), in({L, R, U})});
    // The reward pipe takes water through its local UP side and passes nothing on.
    t[TileTypes::PIPE_COINED] = flow("PathNodeCoin", false, {closed(), closed(), in({}), closed()});
    return t;
}();

}  // namespace tile_rules

// One rule per tile code. Blank, the map's level pipe and world gate and unknown codes carry no
// water.
class TileRules {
  public:
    TileRules() = delete;

    static constexpr const TileRule& of(unsigned code) {
        return code < tile_rules::kRules.size() ? tile_rules::kRules[code] : tile_rules::kNone;
    }
};

// The double piece codes are the two-channel ones.
static_assert([] {
    for (unsigned c = 0; c <= TileTypes::LAST_CODE; ++c)
        if (TileRules::of(c).twoChannels != TileTypes::isDouble(c)) return false;
    return true;
}());

}  // namespace qm
