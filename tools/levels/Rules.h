#pragma once

#include <cmath>

// The figures the level file is made and checked against: the board, the water's pace, the star
// share and the world map's bands. The generator aims inside these rules, the checker enforces
// them.
namespace levels::rules {

constexpr int BOARD_ROWS = 8;
constexpr int BOARD_COLUMNS = 6;
constexpr unsigned POINTS = 5000;
constexpr int WORLDS = 3;
constexpr int MIN_LEVELS = 15;

// The water: the first water tick comes 3 s after the timers start and the start's valve turns
// for 1 s, so the water is in the start at about 4 s; then it moves one piece every 3 s.
constexpr double WATER_AT_START = 4.0;
constexpr double WATER_PER_PIECE = 3.0;
// Once the way is complete the quick finish fills piece after piece: the valve, then one fill
// clip each (30 frames at 40 frames per second).
constexpr double VALVE = 1.0;
constexpr double FILL = 0.75;
// A finger cannot turn pieces faster than this.
constexpr double FASTEST_TAP = 0.25;
// Three stars: more than 79 % of the time left.
constexpr double THREE_STAR_LEFT = 0.79;

// The water's first tick runs it into the start (flow step 0), 3 s after the timers start; each
// later tick, 3 s apart, into the next piece.
constexpr double WATER_FIRST_TICK = 3.0;
inline double waterReaches(int step) {
    return WATER_FIRST_TICK + WATER_PER_PIECE * step;
}
// The first levels of the first world teach: a newcomer still looking at the board has at least
// this long before the water reaches the first piece that must be turned.
constexpr int LEARNING_LEVELS = 3;
constexpr double LEARNING_ROOM = 15.0;
inline bool leavesRoomToLearn(int firstTurnStep) {
    return firstTurnStep >= 0 && waterReaches(firstTurnStep) >= LEARNING_ROOM;
}

// Seconds until the water, moving at its own pace, has reached the finish at `finishStep`.
inline double waterPace(int finishStep) {
    return WATER_AT_START + WATER_PER_PIECE * finishStep;
}
// Seconds the quick finish needs from the moment the way is complete to the finish's fill.
inline double quickFinish(int finishStep) {
    return VALVE + FILL * (finishStep + 1);
}

// Every level can be finished by a player who keeps just ahead of the water, with a water step
// to spare before the clock runs out.
inline bool finishable(unsigned totalTime, int shortestFinishStep) {
    return totalTime >= waterPace(shortestFinishStep) + WATER_PER_PIECE;
}
// The fastest correct play (every tap at once, then the quick finish) keeps three stars. The
// clock shows whole seconds, so the elapsed time counts as the next whole second.
inline bool threeStarsPossible(unsigned totalTime, int finishStep, unsigned taps) {
    const double elapsed = std::ceil(quickFinish(finishStep) + FASTEST_TAP * taps);
    return totalTime > 0 && (totalTime - elapsed) / totalTime > THREE_STAR_LEFT;
}
// Three stars are not given away: a player who only keeps ahead of the water, letting it set
// the pace, has spent too much of the clock by the time it reaches the finish.
inline bool threeStarsNeedQuickPlay(unsigned totalTime, int shortestFinishStep) {
    return (1.0 - THREE_STAR_LEFT) * totalTime < waterPace(shortestFinishStep);
}

// The world map: 6 columns by 49 rows counted from the bottom, three bands (world 0 at the
// bottom), band dividers between them with their headers on the right.
constexpr int MAP_COLUMNS = 6;
constexpr int MAP_ROWS = 49;
constexpr int BAND_FIRST_ROW[WORLDS] = {0, 17, 33};
constexpr int BAND_LAST_ROW[WORLDS] = {16, 32, 48};
constexpr int GATE_LAST_COLUMN = 2;

// Cells that the divider headers ("WORLD 2", "WORLD 3", "SOON") cover: no piece stands there.
inline bool underHeader(int row, int column) {
    if (column <= GATE_LAST_COLUMN) return false;
    return row == 16 || row == 17 || row == 32 || row == 33 || row == 48;
}
inline int bandOfRow(int row) {
    for (int w = 0; w < WORLDS; ++w)
        if (row >= BAND_FIRST_ROW[w] && row <= BAND_LAST_ROW[w]) return w;
    return -1;
}

}  // namespace levels::rules
