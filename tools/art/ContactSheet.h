// Review sheets: every texture (a few frames of each sequence) with its name and size.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Packer.h"

namespace art {

// Writes `path` and, when more room is needed, "<stem>-2.png", "<stem>-3.png"... beside it.
bool writeContactSheets(const std::vector<Texture>& textures, const Layout& layout,
                        const std::vector<cairo_surface_t*>& pages, const std::string& path,
                        std::vector<std::string>& written, std::string& error);

}  // namespace art
