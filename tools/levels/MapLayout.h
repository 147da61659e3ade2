#pragma once

#include <string>
#include <vector>

namespace levels {

// One path entry of the world map, as the level file stores it.
struct MapEntry {
    unsigned type = 0;
    int row = 0;  // counted from the bottom of the map
    int column = 0;
    unsigned rotation = 0;
    int index1 = 0;
    int index2 = 0;
    int direction1 = 0;
    int direction2 = 0;
    int levelId = 0;
    int worldId = 0;
    int id = 0;
    int totalStar = 0;
};

// The map's real side a move goes out by, and the row and column steps on the map (rows count
// from the bottom, so UP is one row higher).
int mapRowStep(int side);
int mapColumnStep(int side);

// Lays the world map's path out: the water's way as moves from the start in the bottom left
// corner, winding through the three bands; level nodes spread evenly over the straight pieces
// of each band, a world gate where the way climbs into the next band, a finish at the top.
// Returns the path by position (a double piece at both of its positions), or an empty list
// with the reason in `error`.
std::vector<MapEntry> layoutMap(const std::vector<int>& levelsPerWorld, std::string& error);

// The map as text, top row first, for a look at the layout.
std::string drawMap(const std::vector<MapEntry>& path);

}  // namespace levels
