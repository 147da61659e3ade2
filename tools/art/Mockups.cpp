#include "Mockups.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "Draw.h"
#include "Parallel.h"

namespace art {

namespace fs = std::filesystem;

namespace {

constexpr int kW = 720, kH = 1280;

struct Opt {
    double sx = 1, sy = 1, rot = 0, alpha = 1;
    bool centre = false;  // (x, y) is the image's middle rather than its top-left corner
    bool tint = false;
    Color tintColor;
};

// Draws atlas frames by name, as the game's display list would.
class Composer {
  public:
    Composer(const Layout& layout, const std::vector<cairo_surface_t*>& pages)
        : _layout(layout), _pages(pages) {
        for (size_t i = 0; i < layout.placements.size(); ++i) _index[layout.placements[i].name] = int(i);
    }
    ~Composer() {
        for (auto& [k, s] : _views) cairo_surface_destroy(s);
        for (auto& [k, s] : _tinted) cairo_surface_destroy(s);
    }

    const Placement& at(const std::string& name) const { return _layout.placements[size_t(_index.at(name))]; }
    double width(const std::string& name) const { return at(name).width; }
    double height(const std::string& name) const { return at(name).height; }

    cairo_surface_t* view(const std::string& name) {
        auto it = _views.find(name);
        if (it != _views.end()) return it->second;
        const Placement& p = at(name);
        cairo_surface_t* page = _pages[size_t(p.page)];
        int stride = cairo_image_surface_get_stride(page);
        unsigned char* data = cairo_image_surface_get_data(page) + p.y * stride + p.x * 4;
        cairo_surface_t* s =
            cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, p.width, p.height, stride);
        _views[name] = s;
        return s;
    }

    // The image with a colour multiplied into it, as a tint does.
    cairo_surface_t* tinted(const std::string& name, Color c) {
        char key[64];
        std::snprintf(key, sizeof key, "|%.3f,%.3f,%.3f", c.r, c.g, c.b);
        auto it = _tinted.find(name + key);
        if (it != _tinted.end()) return it->second;
        const Placement& p = at(name);
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
        cairo_t* cr = cairo_create(out);
        cairo_set_source_surface(cr, view(name), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(out);
        unsigned char* d = cairo_image_surface_get_data(out);
        int stride = cairo_image_surface_get_stride(out);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                unsigned char* px = d + y * stride + x * 4;
                px[0] = static_cast<unsigned char>(px[0] * c.b);
                px[1] = static_cast<unsigned char>(px[1] * c.g);
                px[2] = static_cast<unsigned char>(px[2] * c.r);
            }
        cairo_surface_mark_dirty(out);
        _tinted[name + key] = out;
        return out;
    }

    void draw(cairo_t* cr, const std::string& name, double x, double y, const Opt& o = {}) {
        double w = width(name), h = height(name);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, o.rot);
        cairo_scale(cr, o.sx, o.sy);
        if (o.centre) cairo_translate(cr, -w / 2, -h / 2);
        cairo_set_source_surface(cr, o.tint ? tinted(name, o.tintColor) : view(name), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, o.alpha);
        cairo_restore(cr);
    }

    void stretch(cairo_t* cr, const std::string& name, double x, double y, double w, double h,
                 double alpha = 1) {
        Opt o;
        o.sx = w / width(name);
        o.sy = h / height(name);
        o.alpha = alpha;
        draw(cr, name, x, y, o);
    }

    void tile(cairo_t* cr, const std::string& name, double x, double y, double w, double h,
              double alpha = 1) {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(view(name));
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -x, -y);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }

    // Nine-slice with the centre region (gx, gy, gw, gh).
    void nine(cairo_t* cr, const std::string& name, double gx, double gy, double gw, double gh, double x,
              double y, double w, double h) {
        double tw = width(name), th = height(name);
        double sx[4] = {0, gx, gx + gw, tw}, sy[4] = {0, gy, gy + gh, th};
        double dx[4] = {x, x + gx, x + w - (tw - gx - gw), x + w},
               dy[4] = {y, y + gy, y + h - (th - gy - gh), y + h};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                piece(cr, name, sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j], dx[i], dy[j],
                      dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
    }

    void three(cairo_t* cr, const std::string& name, double left, double mid, double x, double y, double w,
               double h) {
        double tw = width(name), th = height(name);
        double sx[4] = {0, left, left + mid, tw};
        double dx[4] = {x, x + left, x + w - (tw - left - mid), x + w};
        for (int i = 0; i < 3; ++i)
            piece(cr, name, sx[i], 0, sx[i + 1] - sx[i], th, dx[i], y, dx[i + 1] - dx[i], h);
    }

  private:
    void piece(cairo_t* cr, const std::string& name, double sx, double sy, double sw, double sh, double dx,
               double dy, double dw, double dh) {
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, dw, dh);
        cairo_clip(cr);
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, dw / sw, dh / sh);
        cairo_set_source_surface(cr, view(name), -sx, -sy);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    const Layout& _layout;
    const std::vector<cairo_surface_t*>& _pages;
    std::map<std::string, int> _index;
    std::map<std::string, cairo_surface_t*> _views, _tinted;
};

std::string f(const std::string& prefix, int frame) {
    return frameName(prefix, frame);
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Color c = kWhite,
          double alpha = 1, Font font = Font::Bold) {
    cairo_save(cr);
    cairo_new_path(cr);
    textPath(cr, s, font, size, cx, cy);
    setColor(cr, withAlpha(c, alpha));
    cairo_fill(cr);
    cairo_restore(cr);
}

void shadowText(cairo_t* cr, const std::string& s, double cx, double cy, double size) {
    text(cr, s, cx + 2, cy + 3, size, rgb(0x000000), 0.45);
    text(cr, s, cx, cy, size);
}

// ---- the play screen

struct Cell {
    int type = 8;  // tile code; 8 is blank
    int rot = 0;
    std::string clip;  // fill clip prefix, empty when dry
    int frame = 0;
    bool locked = false;
    double red = 0;
    const char* prize = nullptr;
};

const char* baseName(int type) {
    switch (type) {
        case 0:
            return "tbase";
        case 1:
            return "lbase";
        case 2:
            return "straightbase";
        case 3:
            return "deadendbase";
        case 4:
            return "startbase";
        case 5:
            return "finishbase";
        case 6:
            return "straightbackbase";
        case 7:
            return "doublelbase";
        case 9:
            return "4watbase";
        case 10:
            return "pipelevelbase";
        case 12:
            return "coinedemptybase";
        default:
            return "";
    }
}

std::string redName(int type) {
    std::string b = baseName(type);
    return (type == 6 || type == 7) ? b + "red3" : b + "red";
}

void drawCellPiece(Composer& c, cairo_t* cr, const Cell& cell, double cx, double cy) {
    if (cell.type == 8) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, cell.rot * M_PI / 2);
    c.draw(cr, baseName(cell.type), -60, -60);
    if (cell.red > 0) c.draw(cr, redName(cell.type), -60, -60, {.alpha = cell.red});
    if (!cell.clip.empty()) c.draw(cr, f(cell.clip, cell.frame), -60, -60);
    if (cell.type == 4) c.draw(cr, "pipe_start_valve_bg", 0, 42 - 60, {.rot = 0.6, .centre = true});
    cairo_restore(cr);
    if (cell.prize) {
        c.draw(cr, f(cell.prize, 9), cx, cy, {.centre = true});
        c.draw(cr, "obj_coin_dirt", cx, cy + 8, {.centre = true});
    }
    if (cell.locked) c.draw(cr, f("chain", 0), cx, cy, {.centre = true});
}

void board(Composer& c, cairo_t* cr, int world, const std::vector<std::vector<Cell>>& cells) {
    std::string n = std::to_string(world + 1);
    c.tile(cr, "world" + n + "tile", 0, 0, 720, 960);
    c.stretch(cr, "world" + n + "bg", 0, 0, 720, 960);
    c.stretch(cr, "Vignette", 0, 0, 720, 960, 0.3);
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t col = 0; col < cells[r].size(); ++col)
            drawCellPiece(c, cr, cells[r][col], double(col) * 120 + 60, double(r) * 120 + 60);
}

std::vector<std::vector<Cell>> sampleLevel() {
    std::vector<std::vector<Cell>> g(8, std::vector<Cell>(6));
    g[0][1] = {4, 0, "st-g", 29};
    g[1][1] = {2, 0, "s-u", 29};
    g[2][1] = {1, 2, "l-d", 29};
    g[2][2] = {0, 0, "t-l", 29};
    g[2][3] = {2, 1, "s-d", 16};
    g[3][2] = {9, 0, "4w-u", 29};
    g[3][1] = {1, 1, "", 0, false, 0.75};
    g[3][3] = {6, 1};
    g[4][2] = {7, 0};
    g[1][4] = {12, 0, "", 0, false, 0, "coin_anim"};
    g[0][3] = {3, 0};
    g[4][4] = {0, 2, "", 0, true};
    g[5][1] = {2, 1};
    g[5][3] = {1, 3};
    g[6][0] = {12, 2, "", 0, false, 0, "qmark_anim"};
    g[6][4] = {2, 0};
    g[7][4] = {5, 0};
    g[5][5] = {7, 1};
    g[1][0] = {1, 0};
    g[7][1] = {9, 0};
    return g;
}

void topMenu(Composer& c, cairo_t* cr) {
    c.draw(cr, "hud_top_bg", 0, 0);
    c.draw(cr, "btn_pause", 10, 5);
    c.draw(cr, "btn_retry", 720 - 10 - 90, 5);
    // Heat meter centred in the upper half.
    double bx = 360 - 180, by = 50 - 18;
    c.draw(cr, "heatmeter_color", bx, by);
    double per = 70, ind = c.width("heatmeter_indicator");
    double ix = bx + (360 - ind) * per / 100;
    cairo_rectangle(cr, ix + ind * 0.5, by + 3, bx + 360 - 5 - ix - ind * 0.5, 30);
    setColor(cr, Color{0, 0, 0, 0.5});
    cairo_fill(cr);
    const double marks[3] = {14, 49, 79};
    for (int i = 0; i < 3; ++i)
        c.draw(cr, i < 2 ? "heatmeter_full_star" : "heatmeter_empty_star", bx + 360 * marks[i] / 100, by + 18,
               {.centre = true});
    c.draw(cr, "heatmeter_indicator", ix, by + 36 - 5 - c.height("heatmeter_indicator"));
    c.draw(cr, "heatmeter_bg", bx + 180, by + 18, {.centre = true});
    // Fields in the lower half.
    const double widths[4] = {101, 143, 180, 174};
    double y = 100 + (100 - 84) / 2.0;
    double free = 720 - 20 - (101 + 143 + 180 + 174 + 90);
    double gap = std::floor(free) / 4;
    double xs[5];
    xs[0] = 10;
    xs[1] = xs[0] + 101 + gap;
    xs[2] = xs[1] + 143 + gap;
    xs[3] = xs[2] + 180 + gap;  // the skip button
    xs[4] = 720 - 10 - 174;
    const char* labels[4] = {"LEVEL", "TIME", "TOTAL SCORE", "COINS"};
    const char* values[4] = {"1-3", "1:05", "12480", "35/20"};
    for (int i = 0; i < 4; ++i) {
        double x = i < 3 ? xs[i] : xs[4];
        c.three(cr, "input_bg", 30, 83, x, y, widths[i], 84);
        text(cr, labels[i], x + widths[i] / 2, y + 84 * 0.3, 18 * 0.8, kWhite, 0.5);
        text(cr, values[i], x + widths[i] / 2, y + 84 * 0.65, 36 * 0.8, kWhite, 1,
             i == 3 ? Font::Regular : Font::Bold);
    }
    c.draw(cr, "btn_skip", xs[3], 100 + 5);
}

void bottomMenu(Composer& c, cairo_t* cr, int fishFrame) {
    double top = kH - 140;
    c.draw(cr, "hud_bottom_bg", 0, top);
    double tx = 20, ty = top + (140 - 110) / 2.0;
    c.draw(cr, "pipe_node", tx, ty);
    cairo_save(cr);
    cairo_rectangle(cr, tx + 15, ty + 7, 125, 96);
    cairo_clip(cr);
    c.draw(cr, f("buster0", fishFrame), tx + 155 / 2.0 + 10, ty + 55, {.sx = 0.9, .sy = 0.9, .centre = true});
    cairo_restore(cr);
    c.draw(cr, "bustertankshine", tx + 77.5, ty + 55, {.alpha = 0.6, .centre = true});
    const char* icons[4] = {"Freeze_Small", "Undo_Small", "4way_Small", "Time_Small"};
    const char* counts[4] = {"3", "3", "0", "2"};
    for (int i = 0; i < 4; ++i) {
        double x = tx + 155 + 20 + 105 * i, y = top + 20;
        c.draw(cr, i == 0 ? "powernodeon" : "powernode", x, y);
        c.draw(cr, icons[i], x + 50, y + 50, {.centre = true});
        c.draw(cr, "powerup_plus", x + 68, y + 66);
        text(cr, counts[i], x + 84, y + 84, 18);
    }
    c.draw(cr, "hud_bottom_fan_bg", 720, kH, {.centre = true});
    c.draw(cr, "hud_bottom_fan_rotor", 720, kH, {.rot = 0.4, .centre = true});
}

void playScreenOf(Composer& c, cairo_t* cr, int world) {
    setColor(cr, rgb(0x34DDEE));
    cairo_paint(cr);
    double s = (kH - 200.0 - 140.0) / 960;
    double ox = (720 - 720 * s) / 2;
    cairo_save(cr);
    cairo_translate(cr, ox, 200);
    cairo_scale(cr, s, s);
    board(c, cr, world, sampleLevel());
    cairo_restore(cr);
    if (ox > 0) {
        c.stretch(cr, "hud_side_bg", ox - 160 * (960 * s / 960), 200, 160 * s, 960 * s);
        c.stretch(cr, "hud_side_bg", 720 - ox, 200, 160 * s, 960 * s);
    }
    bottomMenu(c, cr, 0);
    topMenu(c, cr);
}

void playScreen(Composer& c, cairo_t* cr) {
    playScreenOf(c, cr, 0);
}
void playScreenWorld2(Composer& c, cairo_t* cr) {
    playScreenOf(c, cr, 1);
}
void playScreenWorld3(Composer& c, cairo_t* cr) {
    playScreenOf(c, cr, 2);
}

// ---- the main menu

void mainMenu(Composer& c, cairo_t* cr) {
    setColor(cr, rgb(0x34DDEE));
    cairo_paint(cr);
    c.tile(cr, "world1tile", 0, 0, kW, kH, 0.75);
    c.stretch(cr, "world1bg", 0, 0, kW, kH);
    c.stretch(cr, "Vignette", 0, 0, kW, kH, 0.3);
    double lx = 360, ly = 250;
    struct Part {
        const char* name;
        double x, y;
    };
    const Part shadows[] = {{"logo_tolvane_shadow", 0, 13},
                            {"logo_word2_shadow", -225, 121},
                            {"logo_word3_shadow", -66, 125},
                            {"logo_word4_shadow", 153, 125}};
    const Part words[] = {{"logo_tolvane", 0, 0},
                          {"logo_word2", -225, 108},
                          {"logo_word3", -66, 113},
                          {"logo_word4", 153, 112}};
    for (const Part& p : shadows) c.draw(cr, p.name, lx + p.x, ly + p.y, {.centre = true});
    for (const Part& p : words) c.draw(cr, p.name, lx + p.x, ly + p.y, {.centre = true});
    c.draw(cr, f("buster0", 72), lx + 117, ly + 113, {.sx = 0.6, .sy = 0.6, .centre = true});
    double py = 520;
    c.draw(cr, "blueButton", (kW - 340) / 2.0, py);
    cartoonText(cr, "PLAY", 360, py + 58, {Font::Bold, 80, kWhite, kWhite, kInk, 0, 0.3, 3});
    double ry = py + 130 + 60;
    c.draw(cr, "button_bg_1", 360 - 140, ry);
    c.draw(cr, "Settings", 360 - 140 + 65, ry + 61, {.centre = true});
    c.draw(cr, "button_bg_1", 360 + 10, ry);
    c.draw(cr, "leaderboards_icon", 360 + 10 + 65, ry + 61, {.centre = true});
    text(cr, "RATE US!", 360, ry + 130 + 70, 70, rgb(0xFFFFFF));
    double r2 = ry + 130 + 140;
    const char* icons[3] = {"moregame_icon", "facebook_icon", "twitter_icon"};
    for (int i = 0; i < 3; ++i) {
        double x = 360 - (3 * 104 + 20) / 2.0 + i * 114;
        c.draw(cr, "button_bg_1", x, r2, {.sx = 0.8, .sy = 0.8});
        c.draw(cr, icons[i], x + 52, r2 + 49, {.sx = 0.8, .sy = 0.8, .centre = true});
    }
}

// ---- the world map, around the start of world 2

void mapPiece(Composer& c, cairo_t* cr, const std::string& base, int rot, const std::string& fill, double cx,
              double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot * M_PI / 2);
    c.draw(cr, base, -60, -60);
    if (!fill.empty()) c.draw(cr, fill, -60, -60);
    cairo_restore(cr);
}

void levelNode(Composer& c, cairo_t* cr, double cx, double cy, int number, int stars, bool reached,
               bool fishHere) {
    mapPiece(c, cr, "pipelevelbase", 0, reached ? f("pl-l", 29) : "", cx, cy);
    if (reached) {
        text(cr, std::to_string(number), cx, cy + (stars ? -10 : 0), 50);
        if (stars) {
            std::string row = "levelselectstar" + std::to_string(stars);
            c.draw(cr, row, cx, cy + 60 - 0.4 * 0.4 * c.height(row), {.sx = 0.4, .sy = 0.4, .centre = true});
        }
    } else {
        c.draw(cr, "char_lock", cx, cy, {.sx = 0.5, .sy = 0.5, .centre = true});
    }
    if (fishHere) {
        c.draw(cr, "fish_indicator", cx - 40, cy - 40, {.centre = true});
        c.draw(cr, "fish_indicator_text", cx - 40, cy - 40, {.centre = true});
    }
}

void worldMap(Composer& c, cairo_t* cr) {
    const double top = 3380;  // the part of the map shown
    cairo_save(cr);
    cairo_translate(cr, 0, -top);
    c.tile(cr, "world2tile", 0, 1920, 720, 1920);
    c.stretch(cr, "world2bg", 0, 1920, 720, 1920);
    c.tile(cr, "world1tile", 0, 3840, 720, 2040);
    c.stretch(cr, "world1bg", 0, 3840, 720, 2040);
    c.draw(cr, "worldsplitempty", 360, 3840, {.centre = true});
    text(cr, "WORLD 2", 518.4, 3840, 40);
    auto y = [](int row) { return (49 - 1 - row) * 120.0 + 60; };
    auto x = [](int col) { return col * 120.0 + 60; };
    // Row 12, left to right, filled.
    mapPiece(c, cr, "lbase", 2, f("l-d", 29), x(0), y(11));
    mapPiece(c, cr, "straightbase", 0, f("s-d", 29), x(0), y(10));
    levelNode(c, cr, x(1), y(11), 8, 3, true, false);
    mapPiece(c, cr, "straightbase", 1, f("s-d", 29), x(2), y(11));
    levelNode(c, cr, x(3), y(11), 9, 2, true, true);
    mapPiece(c, cr, "straightbase", 1, "", x(4), y(11));
    mapPiece(c, cr, "lbase", 3, "", x(5), y(11));
    mapPiece(c, cr, "straightbase", 0, "", x(5), y(12));
    mapPiece(c, cr, "lbase", 0, "", x(5), y(13));
    levelNode(c, cr, x(4), y(13), 10, 0, false, false);
    mapPiece(c, cr, "4watbase", 0, "", x(3), y(13));
    levelNode(c, cr, x(2), y(13), 11, 0, false, false);
    mapPiece(c, cr, "straightbase", 1, "", x(1), y(13));
    mapPiece(c, cr, "lbase", 2, "", x(0), y(13));
    mapPiece(c, cr, "straightbase", 0, "", x(0), y(14));
    mapPiece(c, cr, "lbase", 1, "", x(0), y(15));
    mapPiece(c, cr, "straightbase", 1, "", x(1), y(15));
    // The gate of world 2, its water at 45 of 60 stars, with its pointer.
    double gx = x(2), gy = y(15);
    double h = std::floor(45.0 / 60 * 120);
    cairo_rectangle(cr, gx - 51, gy + 60 - h, 102, h);
    setColor(cr, rgb(0x009FE3));
    cairo_fill(cr);
    c.draw(cr, "sb_glowtop", gx - 51, gy + 60 - h, {.sy = h / 120, .tint = true, .tintColor = rgb(0x00FFFF)});
    c.draw(cr, "sb_glowbottom", gx - 60, gy - 60, {.tint = true, .tintColor = rgb(0x00FFFF)});
    c.draw(cr, "sb_shine", gx - 60, gy - 60);
    c.draw(cr, "sb_glass", gx - 60, gy - 60);
    c.draw(cr, "heatmeter_full_star", gx, gy, {.centre = true});
    text(cr, "World 2", gx, gy - 40, 22);
    text(cr, "45/60", gx, gy + 40, 22);
    c.draw(cr, "sb_pointer", gx - 60 - 110, gy, {.centre = true});
    c.draw(cr, "sb_pointer_text", gx - 60 - 110 - 15, gy - 3, {.centre = true});
    mapPiece(c, cr, "straightbase", 1, "", x(3), y(15));
    mapPiece(c, cr, "lbase", 3, "", x(4), y(15));
    levelNode(c, cr, x(4), y(17), 1, 0, false, false);
    mapPiece(c, cr, "straightbase", 0, "", x(4), y(16));
    mapPiece(c, cr, "tbase", 1, "", x(4), y(18));
    cairo_restore(cr);
    c.stretch(cr, "Vignette", 0, 0, kW, kH, 0.2);
    c.draw(cr, "button_bg_1", 10, kH - 130 - 10);
    c.draw(cr, "back_icon", 10 + 65, kH - 130 - 10 + 61, {.centre = true});
}

// ---- the end screen after three stars

void endScreen(Composer& c, cairo_t* cr) {
    setColor(cr, rgb(0x34DDEE));
    cairo_paint(cr);
    c.tile(cr, "world1tile", 0, 0, kW, kH, 0.75);
    c.stretch(cr, "world1bg", 0, 0, kW, kH);
    c.draw(cr, "SUN2", 360, kH * 0.32,
           {.sx = 3.5,
            .sy = 3.5,
            .rot = 0.2,
            .alpha = 0.4,
            .centre = true,
            .tint = true,
            .tintColor = rgb(0xFEEB84)});
    c.draw(cr, "Spot", 360, 0, {.sx = 3.5, .sy = 3.5, .alpha = 0.2, .centre = true});
    double frameH = c.height("busterframe") * 0.7, fy = 0.32 * (kH - frameH) + frameH / 2;
    c.draw(cr, "busterframe", 360, fy, {.sx = 0.7, .sy = 0.7, .centre = true});
    c.draw(cr, f("buster0", 98), 360 + 13, fy, {.sx = 1.7, .sy = 1.7, .centre = true});
    double sy = fy - frameH / 2 - 60;
    c.draw(cr, f("staranim", 19), 360 - 110, sy + 30, {.sx = 1.2, .sy = 1.2, .rot = -0.45, .centre = true});
    c.draw(cr, f("staranim", 19), 360 + 110, sy + 30, {.sx = 1.2, .sy = 1.2, .rot = 0.45, .centre = true});
    c.draw(cr, f("staranim", 19), 360, sy, {.sx = 1.7, .sy = 1.7, .centre = true});
    cartoonText(cr, "AWESOME!", 360, sy - 150, {Font::Bold, 70, kWhite, kWhite, kInk, 0, 0.5, 4});
    double rowY = fy + frameH / 2 + 50;
    const char* labels[3] = {"TIME:", "SCORE:", "HIGH SCORE:"};
    const char* values[3] = {"0", "4850", "4850"};
    for (int i = 0; i < 3; ++i) {
        double yy = rowY + i * 56;
        cairo_save(cr);
        setFont(cr, Font::Bold, 30);
        cairo_text_extents_t e;
        cairo_text_extents(cr, labels[i], &e);
        cairo_restore(cr);
        shadowText(cr, labels[i], 350 - e.width / 2, yy, 30);
        cairo_save(cr);
        setFont(cr, Font::Bold, 42);
        cairo_text_extents(cr, values[i], &e);
        cairo_restore(cr);
        shadowText(cr, values[i], 370 + e.width / 2, yy, 42);
    }
    c.draw(cr, "popup_store_special", 620, rowY + 112,
           {.sx = 0.7,
            .sy = 0.7,
            .rot = M_PI / 8,
            .alpha = 0.7,
            .centre = true,
            .tint = true,
            .tintColor = rgb(0x008000)});
    c.draw(cr, "high_score", 620, rowY + 112, {.sx = 0.7, .sy = 0.7, .rot = M_PI / 8, .centre = true});
    for (int i = 0; i < 3; ++i)
        c.draw(cr, "obj_coin_front", 60, rowY + i * 20, {.rot = -M_PI / 8, .centre = true});
    double by = rowY + 3 * 56 + 20;
    const char* icons[3] = {"home_icon", "retry_icon", "next_icon"};
    for (int i = 0; i < 3; ++i) {
        double x = 360 - (3 * 130 + 20) / 2.0 + i * 140;
        c.draw(cr, "button_bg_1", x, by);
        c.draw(cr, icons[i], x + 65, by + 61, {.centre = true});
    }
    const char* small[3] = {"leaderboards_icon", "facebook_icon", "twitter_icon"};
    for (int i = 0; i < 3; ++i) {
        double x = 360 - (3 * 104 + 20) / 2.0 + i * 114, y2 = by + 135;
        c.draw(cr, "button_bg_1", x, y2, {.sx = 0.8, .sy = 0.8});
        c.draw(cr, small[i], x + 52, y2 + 49, {.sx = 0.8, .sy = 0.8, .centre = true});
    }
}

// ---- popups over the play screen

void popupFrame(Composer& c, cairo_t* cr, double x, double y, double w, double h, bool closeButton) {
    c.nine(cr, "popup_bg_1", 110, 100, 8, 5, x, y, w, h);
    c.three(cr, "popup_coin_bg", 100 * 0.3 - 1, 2, x + 50, y + 30, 130, 50);
    c.draw(cr, "obj_coin_front", x + 60, y + 55 - 12, {.sx = 0.3, .sy = 0.3});
    text(cr, "35", x + 110, y + 55, 25);
    if (closeButton) c.draw(cr, "popup_button_close", x + w - 96 * 0.7 - 10, y - 5, {.sx = 0.7, .sy = 0.7});
}

void pausePopup(Composer& c, cairo_t* cr) {
    playScreen(c, cr);
    cairo_rectangle(cr, 0, 0, kW, kH);
    setColor(cr, Color{0, 0, 0, 0.6});
    cairo_fill(cr);
    const double w = 400, h = 720, x = (kW - w) / 2, y = (kH - h) / 2;
    popupFrame(c, cr, x, y, w, h, true);
    text(cr, "Paused", x + w / 2, y + 130, 60);
    double fy = y + 175 + c.height("busterframe") * 0.25;
    c.draw(cr, "busterframe", x + w / 2, fy, {.sx = 0.5, .sy = 0.5, .centre = true});
    c.draw(cr, f("buster0", 0), x + w / 2, fy, {.centre = true});
    double ty = fy + c.height("busterframe") * 0.25 + 5;
    const char* icons[2] = {"Sound-on", "Music-off"};
    const char* captions[2] = {"Sound", "Music"};
    for (int i = 0; i < 2; ++i) {
        double yy = ty + i * (120 * 0.7 + 5);
        c.draw(cr, "popup_button_bg1", x + (w - 340 * 0.7) / 2, yy, {.sx = 0.7, .sy = 0.7});
        c.draw(cr, icons[i], x + w / 2 - 70, yy + 38, {.sx = 0.8, .sy = 0.8, .centre = true});
        cartoonText(cr, captions[i], x + w / 2 + 25, yy + 38,
                    {Font::Bold, 40, kWhite, kWhite, kInk, 0, 0.3, 2});
    }
    double by = ty + 2 * (120 * 0.7 + 5) + 5;
    c.draw(cr, "button_bg_1", x + (w - 340 * 0.7) / 2, by);
    c.draw(cr, "home_icon", x + (w - 340 * 0.7) / 2 + 65, by + 61, {.centre = true});
    c.draw(cr, "button_bg_1", x + (w + 340 * 0.7) / 2 - 130, by);
    c.draw(cr, "levels_icon", x + (w + 340 * 0.7) / 2 - 65, by + 61, {.centre = true});
}

void wheelPopup(Composer& c, cairo_t* cr) {
    playScreen(c, cr);
    cairo_rectangle(cr, 0, 0, kW, kH);
    setColor(cr, Color{0, 0, 0, 0.6});
    cairo_fill(cr);
    const double w = 600, h = 760, x = (kW - w) / 2, y = (kH - h) / 2;
    popupFrame(c, cr, x, y, w, h, false);
    double cx = x + w / 2, cy = y + 110 + 230;
    c.draw(cr, "wheel_of_fortune", cx, cy, {.rot = -M_PI / 8, .centre = true});
    c.draw(cr, "wheel_of_fortune_flash_center", cx, cy,
           {.alpha = 0.5, .centre = true, .tint = true, .tintColor = rgb(0x3FAF6C)});
    c.draw(cr, "wheel_of_fortune_ticker", cx, cy - 230, {.centre = true});
    c.draw(cr, "popup_button_bg1", cx - 340 * 0.35, cy + 250, {.sx = 0.7, .sy = 0.7});
    cartoonText(cr, "SPIN!", cx, cy + 250 + 38, {Font::Bold, 46, kWhite, kWhite, kInk, 0, 0.3, 2});
}

}  // namespace

bool writeMockups(const std::vector<Texture>&, const Layout& layout,
                  const std::vector<cairo_surface_t*>& pages, const std::string& dir, std::string& written,
                  std::string& error) {
    using Screen = void (*)(Composer&, cairo_t*);
    const Screen screens[] = {playScreen, playScreenWorld2, playScreenWorld3, mainMenu,
                              worldMap,   endScreen,        pausePopup,       wheelPopup};
    const int count = 8, columns = 4, gap = 16;
    const double scale = 0.5;
    const int sw = int(kW * scale), sh = int(kH * scale);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * (sw + gap) + gap, 2 * (sh + gap) + gap);
    std::vector<cairo_surface_t*> shots(count);
    parallelFor(count, [&](std::size_t i) {
        Composer composer(layout, pages);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
        cairo_t* cr = cairo_create(s);
        screens[i](composer, cr);
        cairo_destroy(cr);
        shots[i] = s;
    });
    cairo_t* cr = cairo_create(sheet);
    setColor(cr, rgb(0x2B3445));
    cairo_paint(cr);
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        cairo_translate(cr, gap + (i % columns) * (sw + gap), gap + (i / columns) * (sh + gap));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, shots[size_t(i)], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    written = (fs::path(dir) / "app-mockups.png").string();
    bool ok = cairo_surface_write_to_png(sheet, written.c_str()) == CAIRO_STATUS_SUCCESS;
    const char* names[count] = {"play", "play-world2", "play-world3", "menu", "map", "end", "pause", "wheel"};
    for (int i = 0; i < count; ++i) {
        std::string one = (fs::path(dir) / (std::string("app-mockup-") + names[i] + ".png")).string();
        ok = ok && cairo_surface_write_to_png(shots[size_t(i)], one.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(shots[size_t(i)]);
    }
    cairo_surface_destroy(sheet);
    if (!ok) error = "cannot write the mock-up screens into " + dir;
    return ok;
}

}  // namespace art
