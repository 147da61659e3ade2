#include "ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "Draw.h"
#include "Parallel.h"

namespace art {

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 8, kRows = 6;
constexpr int kCell = 200, kLabel = 34, kGap = 8, kHeader = 44;

struct Entry {
    int placement;
    std::string label;
};

void drawCell(cairo_t* cr, const Entry& e, const Layout& layout, const std::vector<cairo_surface_t*>& pages,
              double x0, double y0) {
    const Placement& p = layout.placements[size_t(e.placement)];
    // Checkerboard, so that white, dark and transparent parts all show.
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, kCell, kCell);
    cairo_clip(cr);
    for (int y = 0; y < kCell; y += 16)
        for (int x = 0; x < kCell; x += 16) {
            cairo_rectangle(cr, x0 + x, y0 + y, 16, 16);
            setColor(cr, ((x + y) / 16) % 2 ? rgb(0x7F8794) : rgb(0x949CA8));
            cairo_fill(cr);
        }
    double scale = std::min({2.0, (kCell - 8.0) / p.width, (kCell - 8.0) / p.height});
    double w = p.width * scale, h = p.height * scale;
    double ox = x0 + (kCell - w) / 2, oy = y0 + (kCell - h) / 2;
    cairo_rectangle(cr, ox, oy, w, h);
    cairo_clip(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale, scale);
    // A private view of the page's pixels: sheets are drawn on several threads at once.
    cairo_surface_t* page = pages[size_t(p.page)];
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(page), CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(page),
        cairo_image_surface_get_height(page), cairo_image_surface_get_stride(page));
    cairo_set_source_surface(cr, view, -p.x, -p.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_surface_destroy(view);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0 + kCell, kCell, kLabel);
    setColor(cr, rgb(0xF2F4F7));
    cairo_fill(cr);
    setColor(cr, rgb(0x1B2538));
    std::string size = std::to_string(p.width) + " x " + std::to_string(p.height);
    double fs1 = fitSize(cr, e.label, Font::Sans, 14, kCell - 8);
    setFont(cr, Font::Sans, fs1);
    cairo_move_to(cr, x0 + 4, y0 + kCell + 15);
    cairo_show_text(cr, e.label.c_str());
    setFont(cr, Font::Sans, 11);
    setColor(cr, rgb(0x5A6578));
    cairo_move_to(cr, x0 + 4, y0 + kCell + 29);
    cairo_show_text(cr, size.c_str());
    cairo_restore(cr);
}

}  // namespace

bool writeContactSheets(const std::vector<Texture>& textures, const Layout& layout,
                        const std::vector<cairo_surface_t*>& pages, const std::string& path,
                        std::vector<std::string>& written, std::string& error) {
    std::map<std::pair<int, int>, int> where;
    for (size_t i = 0; i < layout.placements.size(); ++i)
        where[{layout.placements[i].texture, layout.placements[i].frame}] = int(i);
    std::vector<Entry> entries;
    for (size_t t = 0; t < textures.size(); ++t) {
        const Texture& tex = textures[t];
        if (!tex.isSequence()) {
            entries.push_back({where[{int(t), 0}], tex.name});
            continue;
        }
        for (int f : tex.preview)
            entries.push_back({where[{int(t), f}],
                               tex.name + "  #" + std::to_string(f) + "/" + std::to_string(tex.frames)});
    }
    const size_t perSheet = size_t(kColumns) * kRows;
    const size_t sheets = (entries.size() + perSheet - 1) / perSheet;
    fs::path base(path);
    std::error_code ec;
    fs::create_directories(base.parent_path(), ec);
    for (const auto& e : fs::directory_iterator(base.parent_path(), ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind(base.stem().string() + "-", 0) == 0 && e.path().extension() == ".png")
            fs::remove(e.path(), ec);
    }
    std::vector<std::string> names(sheets), failures(sheets);
    for (size_t s = 0; s < sheets; ++s)
        names[s] = s == 0
                       ? path
                       : (base.parent_path() / (base.stem().string() + "-" + std::to_string(s + 1) + ".png"))
                             .string();
    parallelFor(sheets, [&](std::size_t s) {
        const int width = kColumns * (kCell + kGap) + kGap;
        const int height = kHeader + kRows * (kCell + kLabel + kGap) + kGap;
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(sheet);
        setColor(cr, rgb(0x2B3445));
        cairo_paint(cr);
        setColor(cr, kWhite);
        setFont(cr, Font::Sans, 20);
        std::string title =
            "Quillmere textures, sheet " + std::to_string(s + 1) + " of " + std::to_string(sheets);
        cairo_move_to(cr, kGap, 30);
        cairo_show_text(cr, title.c_str());
        for (size_t i = s * perSheet; i < std::min(entries.size(), (s + 1) * perSheet); ++i) {
            size_t k = i - s * perSheet;
            double x = kGap + double(k % kColumns) * (kCell + kGap);
            double y = kHeader + double(k / kColumns) * (kCell + kLabel + kGap);
            drawCell(cr, entries[i], layout, pages, x, y);
        }
        cairo_destroy(cr);
        if (cairo_surface_write_to_png(sheet, names[s].c_str()) != CAIRO_STATUS_SUCCESS)
            failures[s] = "cannot write " + names[s];
        cairo_surface_destroy(sheet);
    });
    for (const std::string& f : failures)
        if (!f.empty()) {
            error = f;
            return false;
        }
    written = names;
    return true;
}

}  // namespace art
