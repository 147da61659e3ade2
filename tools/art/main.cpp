// Draws the game's art with cairo and packs it into atlas pages.
//
//   qm_art --out <asset folder> --startup <folder> --sheet <contact-sheet.png>   draw everything
//   qm_art --check <asset folder>                                                 verify an asset folder
//   qm_art --preview <name>[:frame] <out.png> [scale]                             one texture, for review
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Atlas.h"
#include "Check.h"
#include "ContactSheet.h"
#include "Draw.h"
#include "Mockups.h"
#include "Packer.h"
#include "Registry.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string out, startup, sheet, check, previewName, previewOut;
    double previewScale = 2;
    std::string fontBold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    std::string fontRegular = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
    std::string fontSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

int usage() {
    std::fprintf(
        stderr,
        "usage: qm_art --out DIR --startup DIR --sheet FILE.png [--font-bold F] [--font-regular F] "
        "[--font-sans F]\n       qm_art --check DIR\n       qm_art --preview NAME[:FRAME] OUT.png [SCALE]\n");
    return 2;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--out")
            ok = value(o.out);
        else if (a == "--startup")
            ok = value(o.startup);
        else if (a == "--sheet")
            ok = value(o.sheet);
        else if (a == "--check")
            ok = value(o.check);
        else if (a == "--font-bold")
            ok = value(o.fontBold);
        else if (a == "--font-regular")
            ok = value(o.fontRegular);
        else if (a == "--font-sans")
            ok = value(o.fontSans);
        else if (a == "--preview") {
            ok = value(o.previewName) && value(o.previewOut);
            if (ok && i + 1 < argc && argv[i + 1][0] != '-') o.previewScale = std::atof(argv[++i]);
        } else
            ok = false;
        if (!ok) return false;
    }
    return !o.check.empty() || !o.previewName.empty() ||
           (!o.out.empty() && !o.startup.empty() && !o.sheet.empty());
}

bool writePicture(const std::string& path, int w, int h, void (*draw)(cairo_t*, int, int)) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr, w, h);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

int runCheck(const std::string& dir) {
    std::vector<std::string> problems;
    std::string summary;
    bool ok = art::checkAssetFolder(dir, problems, summary);
    for (const std::string& p : problems) std::fprintf(stderr, "art check: %s\n", p.c_str());
    std::printf("art check: %s: %s\n", summary.c_str(), ok ? "all good" : "FAILED");
    return ok ? 0 : 1;
}

// Draws the listed frames ("name[:frame],name[:frame]...") side by side, enlarged.
int runPreview(const Options& o, const std::vector<art::Texture>& textures) {
    std::vector<std::pair<const art::Texture*, int>> items;
    std::string list = o.previewName;
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        int frame = 0;
        if (auto colon = item.rfind(':'); colon != std::string::npos) {
            frame = std::atoi(item.c_str() + colon + 1);
            item.resize(colon);
        }
        const art::Texture* found = nullptr;
        for (const art::Texture& t : textures)
            if (t.name == item) found = &t;
        if (!found) {
            std::fprintf(stderr, "art: no texture %s\n", item.c_str());
            return 1;
        }
        items.emplace_back(found, frame);
    }
    double s = o.previewScale;
    int w = 0, h = 0;
    for (auto& [t, f] : items) {
        w += int(t->width * s) + 8;
        h = std::max(h, int(t->height * s));
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w + 8, h + 16);
    cairo_t* cr = cairo_create(out);
    art::setColor(cr, art::rgb(0x8A929E));
    cairo_paint(cr);
    double x = 8;
    for (auto& [t, f] : items) {
        cairo_surface_t* img = art::renderFrame(*t, f);
        cairo_save(cr);
        cairo_translate(cr, x, 8);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(img);
        x += t->width * s + 8;
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(out, o.previewOut.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return usage();
    if (!o.check.empty()) return runCheck(o.check);

    const auto started = std::chrono::steady_clock::now();
    std::string error;
    if (!art::loadFonts(o.fontBold, o.fontRegular, o.fontSans, error)) {
        std::fprintf(stderr, "art: %s\n", error.c_str());
        return 1;
    }
    art::Registry registry;
    art::addAllTextures(registry);
    const auto& textures = registry.all();
    if (!o.previewName.empty()) return runPreview(o, textures);

    art::Layout layout;
    if (!art::pack(textures, layout, error)) {
        std::fprintf(stderr, "art: %s\n", error.c_str());
        return 1;
    }
    std::vector<cairo_surface_t*> pages = art::renderPages(textures, layout);
    bool ok = art::writeAtlas(layout, pages, o.out, error);
    std::vector<std::string> sheets;
    if (ok) ok = art::writeContactSheets(textures, layout, pages, o.sheet, sheets, error);
    std::string mockups;
    if (ok)
        ok = art::writeMockups(textures, layout, pages, fs::path(o.sheet).parent_path().string(), mockups,
                               error);
    for (cairo_surface_t* p : pages) cairo_surface_destroy(p);
    if (ok) {
        std::error_code ec;
        fs::create_directories(o.startup, ec);
        ok = writePicture((fs::path(o.startup) / "splash.png").string(), art::kSplashSize, art::kSplashSize,
                          art::drawSplash) &&
             writePicture((fs::path(o.startup) / "quad.png").string(), art::kBackdropWidth,
                          art::kBackdropHeight, art::drawBackdrop) &&
             writePicture((fs::path(o.startup) / "icon.png").string(), art::kIconSize, art::kIconSize,
                          art::drawIcon);
        if (!ok) error = "cannot write the start-up pictures into " + o.startup;
    }
    art::releaseFonts();
    if (!ok) {
        std::fprintf(stderr, "art: %s\n", error.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("art: %zu textures, %zu frames on %zu atlas pages, %zu contact sheets, %.1f s\n",
                textures.size(), layout.placements.size(), layout.pages.size(), sheets.size(), seconds);
    return 0;
}
