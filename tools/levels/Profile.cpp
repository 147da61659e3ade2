#include "Profile.h"

#include <algorithm>
#include <cmath>

#include "Rules.h"
#include "modules/level/model/TileTypes.h"

namespace levels {

using qm::TileTypes;

bool hasCoin(int world, int level) {
    // The reward pipe turns up from the third level on, in two levels out of three.
    if (world == 0) return level >= 2 && level % 3 != 1;
    return level % 3 != 2;
}

Profile profileFor(int world, int level, int levelsInWorld) {
    Profile p;
    p.world = world;
    p.level = level;
    const double t = levelsInWorld > 1 ? static_cast<double>(level) / (levelsInWorld - 1) : 0;
    auto grow = [t](double from, double to) { return from + (to - from) * t; };
    auto steps = [t](int from, int to) { return from + static_cast<int>(std::lround((to - from) * t)); };
    p.coin = hasCoin(world, level);

    switch (world) {
        case 0:
            // Teaching: short ways of straights and bends, then a T-cross feeding the coin pipe,
            // then more pieces around the way; plenty of time.
            p.routeMin = level == 0 ? 3 : std::max(4, steps(4, 10));
            p.routeMax = p.routeMin + (level == 0 ? 1 : 2);
            p.turnChance = level == 0 ? 0 : grow(0.45, 0.55);
            p.tees = level >= 2 ? 1 + (level >= 13 ? 1 : 0) : 0;
            p.fill = level <= 2 ? 0 : grow(0.1, 0.55);
            p.distractors = {
                {TileTypes::PIPE_STRAIGHT, 3}, {TileTypes::PIPE_L, 4}, {TileTypes::PIPE_T_CROSS, 2}};
            p.scramble = level <= 1 ? 1.0 : grow(0.7, 0.9);
            p.minTaps = 2 + level / 2;
            p.maxTaps = 2 + 3 * level / 2;
            p.lookSeconds = 3.0;
            p.secondsPerTap = 0.9;
            if (level < rules::LEARNING_LEVELS) {
                // Room to learn: the water runs through the first pieces as stored and reaches
                // the first one to turn after 18 s; the way goes on beyond it.
                p.firstTurnStep = 5;
                p.routeMin = std::max(p.routeMin, p.firstTurnStep + 2);
                p.routeMax = std::max(p.routeMax, p.routeMin + (level == 0 ? 0 : 2));
            }
            break;
        case 1:
            // Locked pieces first, then dead ends behind false turns, then double pieces; longer
            // ways and less time per tap.
            p.routeMin = steps(7, 13);
            p.routeMax = p.routeMin + 3;
            p.turnChance = grow(0.5, 0.6);
            p.tees = 1 + (level >= 10 ? 1 : 0);
            p.lockedOnWay = 1 + steps(1, 2);
            p.lockedElsewhere = steps(1, 3);
            p.traps = level >= 2 ? 1 + (level >= 10 ? 1 : 0) : 0;
            p.crossings = level >= 4 ? 1 : 0;
            p.doubleBends = level >= 7;
            p.fill = grow(0.5, 0.75);
            p.distractors = {
                {TileTypes::PIPE_STRAIGHT, 3}, {TileTypes::PIPE_L, 4}, {TileTypes::PIPE_T_CROSS, 2}};
            if (level >= 2) p.distractors.push_back({TileTypes::PIPE_DEAD_END, 1});
            if (level >= 4) p.distractors.push_back({TileTypes::PIPE_DOUBLE_STRAIGHT, 1});
            if (level >= 7) p.distractors.push_back({TileTypes::PIPE_DOUBLE_L, 1});
            p.scramble = grow(0.85, 0.95);
            p.minTaps = 6 + level / 2;
            p.maxTaps = 9 + level;
            p.lookSeconds = 2.5;
            p.secondsPerTap = 0.75;
            break;
        default:
            // Four-ways, two crossings, more locks and traps; the longest ways, the least time.
            p.routeMin = steps(11, 17);
            p.routeMax = p.routeMin + 3;
            p.turnChance = grow(0.55, 0.65);
            p.tees = 1 + (level >= 8 ? 1 : 0);
            p.fourWays = 1 + (level >= 10 ? 1 : 0);
            p.crossings = 1 + (level >= 6 ? 1 : 0);
            p.doubleBends = true;
            p.lockedOnWay = 2 + steps(0, 2);
            p.lockedElsewhere = steps(2, 4);
            p.traps = 1 + steps(0, 2);
            p.fill = grow(0.7, 0.9);
            p.distractors = {{TileTypes::PIPE_STRAIGHT, 3},        {TileTypes::PIPE_L, 4},
                             {TileTypes::PIPE_T_CROSS, 2},         {TileTypes::PIPE_DEAD_END, 1},
                             {TileTypes::PIPE_DOUBLE_STRAIGHT, 1}, {TileTypes::PIPE_DOUBLE_L, 1},
                             {TileTypes::PIPE_FOUR_WAY, 1}};
            p.scramble = grow(0.9, 1.0);
            p.minTaps = 10 + level / 2;
            p.maxTaps = 13 + level;
            p.lookSeconds = 2.0;
            p.secondsPerTap = 0.6;
            break;
    }
    return p;
}

const std::vector<std::string>& worldNames() {
    static const std::vector<std::string> names = {"Lagoon Meadow", "Sunny Canyon", "Frozen Peaks"};
    return names;
}

int gateStars(int world) {
    switch (world) {
        case 1:
            return 30;
        case 2:
            return 70;
        default:
            return 0;
    }
}

}  // namespace levels
