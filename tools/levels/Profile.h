#pragma once

#include <string>
#include <utility>
#include <vector>

namespace levels {

// What one level asks of the player: how long the way is, which pieces stand on it and around
// it, and how quick three stars have to be. The profile of a level follows from its world and
// its place in the world, so the worlds get harder level by level.
struct Profile {
    int world = 0;
    int level = 0;
    // The way's length: pieces from the start to the finish, the finish included (the finish's
    // flow step).
    int routeMin = 4;
    int routeMax = 6;
    double turnChance = 0.4;   // chance that the way bends at a piece
    int tees = 0;              // T-crosses on the way (one of them feeds the coin pipe)
    bool coin = false;         // a coin pipe hangs off the way
    int fourWays = 0;          // four-ways on the way
    int crossings = 0;         // double pieces the way runs through twice
    bool doubleBends = false;  // a crossing may be a double L
    int lockedOnWay = 0;       // pieces of the way locked in their winning rotation
    int lockedElsewhere = 0;   // locked pieces off the way
    int traps = 0;             // false turns into a dead end
    double fill = 0;           // share of the free cells that get a piece
    std::vector<std::pair<unsigned, int>> distractors;  // tile code and weight
    double scramble = 0.7;                              // share of the way's pieces stored turned wrong
    // The way's pieces before this flow step are stored as the way needs them, so the water runs
    // that far before a piece must be turned (0: any piece may be stored turned).
    int firstTurnStep = 0;
    int minTaps = 2;  // quarter turns the solver needs, at least and at most
    int maxTaps = 99;
    // Three stars are set for a player who reads the board in `lookSeconds` and then needs
    // `secondsPerTap` for every quarter turn.
    double lookSeconds = 3;
    double secondsPerTap = 0.9;
};

Profile profileFor(int world, int level, int levelsInWorld);
bool hasCoin(int world, int level);

const std::vector<std::string>& worldNames();
// Stars each world's gate asks for (world 0 has no gate).
int gateStars(int world);

}  // namespace levels
