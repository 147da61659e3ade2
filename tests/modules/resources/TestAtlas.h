#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/io/TempDir.h"

namespace qm::test {

// Writes atlas<index>.png with atlas<index>.json in our atlas format: every named frame is a
// 4 x 4 square, laid out left to right.
inline void writeTestAtlas(const std::filesystem::path& dir, int index,
                           const std::vector<std::string>& names) {
    std::filesystem::create_directories(dir);
    const int w = 4 * static_cast<int>(names.empty() ? 1 : names.size()), h = 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 120, 220, 255));
    const std::string image = "atlas" + std::to_string(index) + ".png";
    nlohmann::json doc;
    doc["image"] = image;
    doc["width"] = w;
    doc["height"] = h;
    doc["frames"] = nlohmann::json::object();
    for (std::size_t i = 0; i < names.size(); ++i)
        doc["frames"][names[i]] = {{"x", int(i) * 4}, {"y", 0}, {"w", 4}, {"h", 4}};
    IMG_SavePNG(s, (dir / image).c_str());
    SDL_FreeSurface(s);
    writeText(dir / ("atlas" + std::to_string(index) + ".json"), doc.dump());
}

}  // namespace qm::test
