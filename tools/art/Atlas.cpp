#include "Atlas.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Parallel.h"

namespace art {

namespace fs = std::filesystem;

cairo_surface_t* renderFrame(const Texture& texture, int frame) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture.width, texture.height);
    cairo_t* cr = cairo_create(s);
    texture.draw(cr, frame);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

namespace {

// Copies the frame into the page and repeats its edge pixels into the padding around it, so that
// filtering at the frame's border never reaches a neighbour.
void blit(cairo_surface_t* frame, cairo_surface_t* page, int px, int py) {
    const int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
    const int fs = cairo_image_surface_get_stride(frame), ps = cairo_image_surface_get_stride(page);
    const unsigned char* src = cairo_image_surface_get_data(frame);
    unsigned char* dst = cairo_image_surface_get_data(page);
    auto pixel = [&](int x, int y) -> std::uint32_t {
        x = x < 0 ? 0 : x >= w ? w - 1 : x;
        y = y < 0 ? 0 : y >= h ? h - 1 : y;
        std::uint32_t v;
        std::memcpy(&v, src + y * fs + x * 4, 4);
        return v;
    };
    for (int y = -kPadding; y < h + kPadding; ++y) {
        unsigned char* row = dst + (py + y) * ps;
        if (y >= 0 && y < h) {
            std::memcpy(row + px * 4, src + y * fs, size_t(w) * 4);
            for (int x = -kPadding; x < 0; ++x) {
                std::uint32_t v = pixel(x, y);
                std::memcpy(row + (px + x) * 4, &v, 4);
            }
            for (int x = w; x < w + kPadding; ++x) {
                std::uint32_t v = pixel(x, y);
                std::memcpy(row + (px + x) * 4, &v, 4);
            }
        } else {
            for (int x = -kPadding; x < w + kPadding; ++x) {
                std::uint32_t v = pixel(x, y);
                std::memcpy(row + (px + x) * 4, &v, 4);
            }
        }
    }
}

}  // namespace

std::vector<cairo_surface_t*> renderPages(const std::vector<Texture>& textures, const Layout& layout) {
    std::vector<cairo_surface_t*> pages;
    for (const Page& p : layout.pages) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
        cairo_surface_flush(s);
        pages.push_back(s);
    }
    // Each job owns its padded rectangle of its page, so jobs never write the same pixels.
    parallelFor(layout.placements.size(), [&](std::size_t i) {
        const Placement& p = layout.placements[i];
        cairo_surface_t* frame = renderFrame(textures[size_t(p.texture)], p.frame);
        blit(frame, pages[size_t(p.page)], p.x, p.y);
        cairo_surface_destroy(frame);
    });
    for (cairo_surface_t* s : pages) cairo_surface_mark_dirty(s);
    return pages;
}

bool writeAtlas(const Layout& layout, const std::vector<cairo_surface_t*>& pages, const std::string& dir,
                std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        if (name.rfind("atlas", 0) == 0 && (ext == ".png" || ext == ".json")) fs::remove(entry.path(), ec);
    }
    std::vector<std::string> failures(pages.size());
    parallelFor(pages.size(), [&](std::size_t n) {
        const std::string image = "atlas" + std::to_string(n) + ".png";
        if (cairo_surface_write_to_png(pages[n], (fs::path(dir) / image).c_str()) != CAIRO_STATUS_SUCCESS) {
            failures[n] = "cannot write " + image;
            return;
        }
        nlohmann::json frames = nlohmann::json::object();
        for (int index : layout.pages[n].placements) {
            const Placement& p = layout.placements[size_t(index)];
            frames[p.name] = {{"x", p.x}, {"y", p.y}, {"w", p.width}, {"h", p.height}};
        }
        nlohmann::json doc = {{"image", image},
                              {"width", layout.pages[n].width},
                              {"height", layout.pages[n].height},
                              {"frames", frames}};
        if (!layout.pages[n].group.empty()) doc["group"] = layout.pages[n].group;
        std::ofstream out(fs::path(dir) / ("atlas" + std::to_string(n) + ".json"));
        out << doc.dump(1) << '\n';
        if (!out) failures[n] = "cannot write the frames of " + image;
    });
    for (const std::string& f : failures)
        if (!f.empty()) {
            error = f;
            return false;
        }
    return true;
}

}  // namespace art
