#pragma once

#include <string>
#include <vector>

namespace levels {

struct CheckReport {
    std::vector<std::string> problems;  // each a broken rule, with where it is broken
    std::vector<std::string> figures;   // what the file holds: worlds, levels, ways, times
    double solverSeconds = 0;           // time the solver took for every level of the file
    bool ok() const { return problems.empty(); }
};

// Checks a level file against every rule the shipped file keeps: the format and the members'
// order, the boards (one start, one finish, codes, rotations), that every level can be won by
// turning the pieces that turn in play and is not won as stored, the times, the difficulty
// curve, and the world map's path followed with the water chain's rules.
CheckReport checkLevelFile(const std::string& text);

// The boards as text, with the solver's answer for each, for a designer's look.
std::string describeLevels(const std::string& text);

}  // namespace levels
