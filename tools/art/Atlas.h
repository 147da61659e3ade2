// Renders every frame into its place on the atlas pages and writes them as "atlas<N>.png" / ".json".
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Packer.h"

namespace art {

// One ARGB surface per page; the caller destroys them.
std::vector<cairo_surface_t*> renderPages(const std::vector<Texture>& textures, const Layout& layout);

// Removes earlier atlas files from `dir`, then writes the pages and their frame descriptions.
bool writeAtlas(const Layout& layout, const std::vector<cairo_surface_t*>& pages, const std::string& dir,
                std::string& error);

// Renders one frame on its own surface (the caller destroys it).
cairo_surface_t* renderFrame(const Texture& texture, int frame);

}  // namespace art
