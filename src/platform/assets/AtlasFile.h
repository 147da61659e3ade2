#pragma once

#include <string>
#include <vector>

namespace plat {

// One atlas description as our art tool writes it:
// {"image": "atlas0.png", "width": W, "height": H, "frames": {"<name>": {"x":..,"y":..,"w":..,"h":..}}}
// Rectangles are whole pixels; no trimming, no rotation.
struct AtlasFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasFile {
    std::string image;  // a file name beside the description
    int width = 0, height = 0;
    // Pictures of one use ("board": the pieces, the map's path and the pieces' effects) that only
    // some screens show; empty for the pages every screen may draw from.
    std::string group;
    std::vector<AtlasFrame> frames;

    // False with a reason for text that is not such a description. Frames with bad rectangles are
    // left out, each with a note in `warnings`, so one bad entry does not lose a whole page.
    static bool parse(const std::string& text, AtlasFile& out, std::string& error,
                      std::vector<std::string>* warnings = nullptr);
};

}  // namespace plat
