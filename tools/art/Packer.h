// Places every frame on atlas pages: skyline packing, bottom-left first, no rotation, no trimming.
#pragma once

#include <string>
#include <vector>

#include "Registry.h"

namespace art {

inline constexpr int kPageSize = 2048;
inline constexpr int kPadding = 2;  // extruded border around each frame

struct Placement {
    std::string name;  // the frame's name in the atlas
    int texture = 0;   // index in the registry
    int frame = 0;
    int page = 0;
    int x = 0, y = 0;  // the frame's own pixels, inside its padding
    int width = 0, height = 0;
};

struct Page {
    int width = 0, height = 0;
    std::string group;  // the group of every texture on it (empty: the shared pages)
    std::vector<int> placements;  // indices into Layout::placements
};

struct Layout {
    std::vector<Placement> placements;
    std::vector<Page> pages;
};

// Pages hold one group each: the shared pages come first, then each group's, by name.
// Fails (returns false) only when a frame is larger than a page.
bool pack(const std::vector<Texture>& textures, Layout& layout, std::string& error);

}  // namespace art
