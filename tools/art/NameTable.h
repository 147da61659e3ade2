// The texture names the game asks its asset store for, and what the game relies on about each.
// The self-check compares the written atlases against this table, independently of the drawing code.
#pragma once

#include <string>
#include <vector>

namespace art {

struct RequiredName {
    std::string name;
    bool sequence = false;  // a prefix that stands for all frames whose names begin with it
    int minFrames = 0;      // sequences: the fewest frames the game can play
    int exactWidth = 0;     // 0: free
    int exactHeight = 0;
    int minWidth = 0;  // nine- and three-slice textures must hold their centre regions
    int minHeight = 0;
};

const std::vector<RequiredName>& requiredNames();

// Texture holding the wide intro panorama; it gets a page of its own.
inline const char* const kIntroName = "QLM_intro";

}  // namespace art
