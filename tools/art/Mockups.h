// Mock-up screens put together from the atlas frames the way the game lays them out, so the art
// can be judged in place: the play screen, the main menu, the world map, the end screen, popups.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Packer.h"

namespace art {

// Writes "<dir>/app-mockups.png" (all screens side by side); returns the written path.
bool writeMockups(const std::vector<Texture>& textures, const Layout& layout,
                  const std::vector<cairo_surface_t*>& pages, const std::string& dir, std::string& written,
                  std::string& error);

}  // namespace art
