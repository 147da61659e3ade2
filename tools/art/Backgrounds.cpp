// The three worlds' board tiles and backgrounds, the vignette, the ice overlay, the intro panorama and
// the two start-up pictures.
#include <algorithm>
#include <cmath>

#include "Motifs.h"
#include "NameTable.h"
#include "PipeShapes.h"
#include "Registry.h"

namespace art {

namespace {

// A small deterministic generator, so every build draws the same scenery.
class Random {
  public:
    explicit Random(unsigned seed) : _s(seed * 2654435761u + 12345u) {}
    double next() {
        _s = _s * 1664525u + 1013904223u;
        return (_s >> 8) / double(1 << 24);
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    unsigned _s;
};

struct WorldLook {
    Color grout, slabTop, slabBottom, speck, edge;
};
const WorldLook kWorlds[3] = {
    {rgb(0x3D8B3D), rgb(0x9BDB6A), rgb(0x6DBF4B), rgb(0x4E9E3A), rgb(0x1F5E2A)},  // the lagoon meadow
    {rgb(0xB5652A), rgb(0xFFCF86), rgb(0xF2A45A), rgb(0xC77A3A), rgb(0x7A3A12)},  // the sunny canyon
    {rgb(0x3C4A9E), rgb(0x9FB4F2), rgb(0x7288DB), rgb(0xC9D6FF), rgb(0x1E2766)},  // the frozen peaks
};

void grassTuft(cairo_t* cr, double x, double y, double s, Color c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - s * 0.5, y);
    cairo_curve_to(cr, x - s * 0.5, y - s * 0.5, x - s * 0.8, y - s * 0.8, x - s * 0.9, y - s);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + s * 0.05, y - s * 1.2);
    cairo_move_to(cr, x + s * 0.5, y);
    cairo_curve_to(cr, x + s * 0.5, y - s * 0.5, x + s * 0.8, y - s * 0.7, x + s, y - s * 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.28);
    cairo_stroke(cr);
}

void flower(cairo_t* cr, double x, double y, double r, Color petal) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5;
        cairo_new_path(cr);
        circle(cr, x + r * std::cos(a), y + r * std::sin(a), r * 0.7);
        setColor(cr, petal);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    circle(cr, x, y, r * 0.55);
    setColor(cr, rgb(0xFFD54F));
    cairo_fill(cr);
}

void worldTile(cairo_t* cr, int world) {
    const WorldLook& w = kWorlds[world];
    cairo_rectangle(cr, 0, 0, 120, 120);
    setColor(cr, w.grout);
    cairo_fill(cr);
    auto slab = [](cairo_t* c) { roundRect(c, 3, 3, 114, 114, 16); };
    cairo_new_path(cr);
    slab(cr);
    fillVertical(cr, 3, 117, w.slabTop, w.slabBottom);
    cairo_save(cr);
    cairo_clip(cr);
    Random rnd(unsigned(world) + 1);
    if (world == 0) {
        for (int i = 0; i < 14; ++i) {
            cairo_new_path(cr);
            circle(cr, rnd.range(10, 110), rnd.range(10, 110), rnd.range(1.5, 3));
            setColor(cr, withAlpha(w.speck, 0.5));
            cairo_fill(cr);
        }
        grassTuft(cr, 30, 40, 12, withAlpha(w.speck, 0.55));
        grassTuft(cr, 86, 88, 10, withAlpha(w.speck, 0.55));
        grassTuft(cr, 78, 30, 8, withAlpha(w.speck, 0.4));
        flower(cr, 28, 92, 3.5, rgb(0xFFFFFF, 0.9));
        flower(cr, 96, 52, 3, rgb(0xFF8AB4, 0.9));
    } else if (world == 1) {
        for (int i = 0; i < 18; ++i) {
            cairo_new_path(cr);
            circle(cr, rnd.range(10, 110), rnd.range(10, 110), rnd.range(1, 2.5));
            setColor(cr, withAlpha(w.speck, 0.55));
            cairo_fill(cr);
        }
        const double pebbles[][3] = {{32, 84, 6}, {88, 36, 5}, {94, 94, 4}};
        for (auto& p : pebbles) {
            cairo_new_path(cr);
            ellipse(cr, p[0], p[1], p[2], p[2] * 0.7);
            setColor(cr, rgb(0xE8B072));
            cairo_fill_preserve(cr);
            strokeKeep(cr, withAlpha(w.edge, 0.4), 1.5);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 20, 26);
        cairo_line_to(cr, 36, 34);
        cairo_line_to(cr, 44, 28);
        cairo_line_to(cr, 58, 40);
        setColor(cr, withAlpha(w.edge, 0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 70);
        cairo_line_to(cr, 40, 58);
        cairo_line_to(cr, 52, 66);
        cairo_move_to(cr, 70, 18);
        cairo_line_to(cr, 84, 38);
        cairo_line_to(cr, 104, 42);
        setColor(cr, rgb(0xFFFFFF, 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        drawSparkle(cr, 30, 30, 6, rgb(0xFFFFFF), 0.8);
        drawSparkle(cr, 90, 86, 5, rgb(0xFFFFFF), 0.7);
        drawSparkle(cr, 56, 100, 3.5, rgb(0xFFFFFF), 0.6);
    }
    cairo_restore(cr);
    // Bevel: light from the top left.
    cairo_new_path(cr);
    roundRect(cr, 5, 5, 110, 110, 14);
    cairo_pattern_t* bevel = linear(0, 0, 120, 120,
                                    {{0, rgb(0xFFFFFF, 0.5)},
                                     {0.5, rgb(0xFFFFFF, 0)},
                                     {0.5, rgb(0x000000, 0)},
                                     {1, rgb(0x000000, 0.25)}});
    cairo_set_source(cr, bevel);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_pattern_destroy(bevel);
}

// Edge scenery for each world; the middle stays clear so the board's tiles show through.
void edgeShade(cairo_t* cr, double w, double h, Color c) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillPattern(cr, linear(0, 0, w, 0,
                           {{0, withAlpha(c, 0.45)},
                            {0.09, withAlpha(c, 0)},
                            {0.91, withAlpha(c, 0)},
                            {1, withAlpha(c, 0.45)}}));
    cairo_new_path(cr);
}

void reeds(cairo_t* cr, double x, double bottom, double height, Random& rnd, bool mirror) {
    for (int i = 0; i < 5; ++i) {
        double bx = x + (mirror ? -1 : 1) * rnd.range(0, 46);
        double top = bottom - height * rnd.range(0.45, 1.0);
        double lean = (mirror ? -1 : 1) * rnd.range(4, 18);
        cairo_new_path(cr);
        cairo_move_to(cr, bx, bottom);
        cairo_curve_to(cr, bx, (bottom + top) / 2, bx + lean, top + 20, bx + lean, top);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeKeep(cr, kInk, 9);
        strokeKeep(cr, i % 2 ? rgb(0x4CAF50) : rgb(0x7CCB5A), 5);
        cairo_new_path(cr);
        if (i % 2 == 0) {
            auto cattail = [=](cairo_t* c) { roundRect(c, bx + lean - 6, top + 10, 12, 34, 6); };
            cartoonShape(cr, cattail, {rgb(0xA1887F), rgb(0x6D4C41), kInk, 3, 0, 0, 0.3});
        }
    }
}

void lilyPad(cairo_t* cr, double x, double y, double r, bool flowerOn) {
    auto pad = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, x, y, r, 0.35, 2 * M_PI - 0.05);
        cairo_line_to(c, x, y);
        cairo_close_path(c);
    };
    cartoonShape(cr, pad, {rgb(0x9CE07A), rgb(0x43A047), kInk, 3.5, 0.25, 3, 0.3});
    if (flowerOn) flower(cr, x - r * 0.2, y - r * 0.2, r * 0.28, rgb(0xFF8AB4));
}

void rockWall(cairo_t* cr, double x, double w, double h, bool right, Random& rnd) {
    cairo_new_path(cr);
    double edge = right ? x + w : x;
    cairo_move_to(cr, edge, 0);
    for (double y = 0; y <= h; y += 60) {
        double jag = rnd.range(0.35, 1.0) * w;
        cairo_line_to(cr, right ? x + w - jag : x + jag, y + rnd.range(0, 30));
    }
    cairo_line_to(cr, edge, h);
    cairo_close_path(cr);
    fillPattern(cr, linear(x, 0, x + w, 0,
                           right ? Stops{{0, rgb(0xE08A4A)}, {1, rgb(0xA0522D)}}
                                 : Stops{{0, rgb(0xA0522D)}, {1, rgb(0xE08A4A)}}));
    strokeKeep(cr, kInk, 4);
    cairo_new_path(cr);
    // Sandstone layers.
    for (double y = 40; y < h; y += 90) {
        cairo_move_to(cr, right ? x + w : x, y);
        cairo_line_to(cr, right ? x + w * 0.45 : x + w * 0.55, y + 10);
    }
    setColor(cr, rgb(0xFFD7A8, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void cactus(cairo_t* cr, double x, double bottom, double s) {
    auto body = [=](cairo_t* c) {
        roundRect(c, x - s * 0.14, bottom - s, s * 0.28, s, s * 0.14);
        roundRect(c, x - s * 0.42, bottom - s * 0.7, s * 0.18, s * 0.36, s * 0.09);
        roundRect(c, x - s * 0.42, bottom - s * 0.42, s * 0.4, s * 0.14, s * 0.07);
        roundRect(c, x + s * 0.26, bottom - s * 0.85, s * 0.16, s * 0.4, s * 0.08);
        roundRect(c, x, bottom - s * 0.55, s * 0.42, s * 0.13, s * 0.065);
    };
    cartoonShape(cr, body, {rgb(0x8BD86A), rgb(0x3E8E3A), kInk, 3.5, 0.25, 3, 0.35});
    flower(cr, x, bottom - s, s * 0.05, rgb(0xFF6E9C));
}

void snowDrift(cairo_t* cr, double x, double bottom, double w, double h) {
    auto drift = [=](cairo_t* c) {
        cairo_move_to(c, x - w / 2, bottom + 4);
        cairo_curve_to(c, x - w * 0.4, bottom - h, x + w * 0.1, bottom - h * 1.1, x + w / 2, bottom + 4);
        cairo_close_path(c);
    };
    cartoonShape(cr, drift, {rgb(0xFFFFFF), rgb(0xC5D3F5), kInk, 3.5, 0.2, 3, 0});
}

void pineTree(cairo_t* cr, double x, double bottom, double s) {
    auto trunk = [=](cairo_t* c) {
        roundRect(c, x - s * 0.07, bottom - s * 0.25, s * 0.14, s * 0.25, s * 0.03);
    };
    cartoonShape(cr, trunk, {rgb(0x8D6E63), rgb(0x5D4037), kInk, 3, 0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        double y = bottom - s * 0.2 - i * s * 0.26, hw = s * (0.42 - i * 0.1);
        auto tier = [=](cairo_t* c) {
            cairo_move_to(c, x - hw, y);
            cairo_line_to(c, x, y - s * 0.42);
            cairo_line_to(c, x + hw, y);
            cairo_close_path(c);
        };
        cartoonShape(cr, tier, {rgb(0x4DB6AC), rgb(0x00695C), kInk, 3, 0, 0, 0});
        cairo_new_path(cr);
        cairo_move_to(cr, x - hw * 0.7, y - s * 0.08);
        cairo_curve_to(cr, x - hw * 0.3, y - s * 0.02, x + hw * 0.3, y - s * 0.12, x + hw * 0.7,
                       y - s * 0.08);
        setColor(cr, rgb(0xFFFFFF, 0.9));
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void icicles(cairo_t* cr, double w, Random& rnd) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    for (double x = 0; x < w; x += 24) {
        double len = rnd.range(14, 46) * ((x < 120 || x > w - 120) ? 1.0 : 0.45);
        cairo_line_to(cr, x + 4, 8);
        cairo_line_to(cr, x + 12, 8 + len);
        cairo_line_to(cr, x + 20, 8);
    }
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    fillPattern(cr, linear(0, 0, 0, 50, {{0, rgb(0xFFFFFF)}, {1, rgb(0xB3E5FC, 0.85)}}));
    strokeKeep(cr, withAlpha(kInk, 0.7), 2.5);
    cairo_new_path(cr);
}

void worldBackground(cairo_t* cr, int world) {
    const double w = 720, h = 960;
    const WorldLook& look = kWorlds[world];
    Random rnd(unsigned(world) * 7 + 3);
    edgeShade(cr, w, h, look.edge);
    if (world == 0) {
        // Sunlight from the top left.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 260, 0);
        cairo_line_to(cr, 0, 420);
        cairo_close_path(cr);
        fillPattern(cr, radial(0, 0, 20, 440, {{0, rgb(0xFFFDE7, 0.45)}, {1, rgb(0xFFFDE7, 0)}}));
        reeds(cr, 6, h + 6, 300, rnd, false);
        reeds(cr, w - 6, h + 6, 300, rnd, true);
        lilyPad(cr, 70, h - 40, 40, true);
        lilyPad(cr, w - 64, h - 70, 34, false);
        lilyPad(cr, w - 100, h - 24, 26, true);
        for (int i = 0; i < 6; ++i)
            drawBubble(cr, rnd.next() < 0.5 ? rnd.range(14, 60) : rnd.range(w - 60, w - 14),
                       rnd.range(120, 700), rnd.range(4, 9), 0.7);
    } else if (world == 1) {
        glow(cr, w - 60, 40, 220, rgb(0xFFF3B0), 0.5);
        rockWall(cr, 0, 56, h, false, rnd);
        rockWall(cr, w - 56, 56, h, true, rnd);
        cactus(cr, 62, h - 4, 120);
        cactus(cr, w - 70, h - 4, 96);
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            ellipse(cr, rnd.range(20, 120), rnd.range(h - 60, h - 10), rnd.range(8, 16), rnd.range(5, 9));
            setColor(cr, rgb(0xD9925A));
            cairo_fill_preserve(cr);
            strokeKeep(cr, kInk, 2.5);
        }
    } else {
        icicles(cr, w, rnd);
        snowDrift(cr, 60, h, 220, 70);
        snowDrift(cr, w - 70, h, 240, 80);
        pineTree(cr, 50, h - 30, 150);
        pineTree(cr, w - 46, h - 36, 126);
        for (int i = 0; i < 26; ++i) {
            double x = rnd.next() < 0.5 ? rnd.range(8, 90) : rnd.range(w - 90, w - 8);
            drawSparkle(cr, x, rnd.range(70, h - 140), rnd.range(3, 7), rgb(0xFFFFFF), 0.75);
        }
    }
}

void vignette(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 360, 480);
    fillPattern(cr, radial(180, 240, 150, 330,
                           {{0, rgb(0x000000, 0)}, {0.6, rgb(0x000000, 0.35)}, {1, rgb(0x000000, 0.95)}}));
}

void iceOverlay(cairo_t* cr) {
    const double w = 720, h = 960;
    cairo_rectangle(cr, 0, 0, w, h);
    fillPattern(cr, radial(w / 2, h / 2, 250, 620,
                           {{0, rgb(0xE1F5FE, 0.12)}, {0.7, rgb(0xB3E5FC, 0.45)}, {1, rgb(0xFFFFFF, 0.9)}}));
    cairo_new_path(cr);
    Random rnd(99);
    // Frost crystals growing in from the edges.
    for (int i = 0; i < 40; ++i) {
        double x, y;
        int side = i % 4;
        double t = rnd.next();
        if (side == 0)
            x = t * w, y = rnd.range(0, 40);
        else if (side == 1)
            x = t * w, y = h - rnd.range(0, 40);
        else if (side == 2)
            x = rnd.range(0, 40), y = t * h;
        else
            x = w - rnd.range(0, 40), y = t * h;
        double s = rnd.range(20, 48);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rnd.range(0, M_PI));
        cairo_new_path(cr);
        for (int k = 0; k < 3; ++k) {
            double a = k * M_PI / 3;
            cairo_move_to(cr, -s * std::cos(a), -s * std::sin(a));
            cairo_line_to(cr, s * std::cos(a), s * std::sin(a));
        }
        setColor(cr, rgb(0xFFFFFF, 0.85));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    const double corners[][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (auto& c : corners) glow(cr, c[0], c[1], 180, kWhite, 0.9);
}

// ---- the intro: Buster's lake runs dry, he is stranded, and the player is asked to bring the
// water back through the pipes. One wide picture, scrolled from left to right.

constexpr int kIntroW = 2040, kIntroH = 1020;
constexpr double kHorizon = 600;

void introSky(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kIntroW, kHorizon + 40);
    fillPattern(cr, linear(0, 0, kIntroW, 0,
                           {{0, rgb(0x6EC8FF)},
                            {0.22, rgb(0x8FD6FF)},
                            {0.38, rgb(0xFFB74D)},
                            {0.62, rgb(0xFFA040)},
                            {0.78, rgb(0x8FD6FF)},
                            {1, rgb(0x6EC8FF)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, kIntroW, kHorizon + 40);
    fillPattern(cr, linear(0, 0, 0, kHorizon, {{0, rgb(0xFFFFFF, 0)}, {1, rgb(0xFFFFFF, 0.45)}}));
    cairo_new_path(cr);
}

void cloud(cairo_t* cr, double x, double y, double s) {
    auto puff = [=](cairo_t* c) {
        circle(c, x, y, s * 0.5);
        circle(c, x + s * 0.5, y - s * 0.2, s * 0.6);
        circle(c, x + s * 1.1, y, s * 0.45);
        roundRect(c, x - s * 0.3, y - s * 0.1, s * 1.8, s * 0.55, s * 0.27);
    };
    cartoonShape(cr, puff, {rgb(0xFFFFFF), rgb(0xE3F2FD), kInk, 4, 0, 0, 0});
}

void introGround(cairo_t* cr) {
    // Far hills, then the ground, green on the left and right, parched in the middle.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kHorizon);
    for (double x = 0; x <= kIntroW; x += 16)
        cairo_line_to(cr, x, kHorizon - 40 - 40 * std::sin(x / 260) - 20 * std::sin(x / 97));
    cairo_line_to(cr, kIntroW, kHorizon + 60);
    cairo_line_to(cr, 0, kHorizon + 60);
    cairo_close_path(cr);
    fillPattern(cr, linear(0, 0, kIntroW, 0,
                           {{0, rgb(0x7CC66A)},
                            {0.3, rgb(0x9CCB6A)},
                            {0.4, rgb(0xD9A066)},
                            {0.7, rgb(0xD9A066)},
                            {0.8, rgb(0x9CCB6A)},
                            {1, rgb(0x7CC66A)}}));
    strokeKeep(cr, kInk, 4);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, kHorizon + 20, kIntroW, kIntroH - kHorizon - 20);
    fillPattern(cr, linear(0, 0, kIntroW, 0,
                           {{0, rgb(0x5DB548)},
                            {0.3, rgb(0x8DB84E)},
                            {0.38, rgb(0xC98A4E)},
                            {0.72, rgb(0xC98A4E)},
                            {0.8, rgb(0x8DB84E)},
                            {1, rgb(0x5DB548)}}));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kHorizon + 20);
    cairo_line_to(cr, kIntroW, kHorizon + 20);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Cracks in the dry middle.
    Random rnd(5);
    cairo_new_path(cr);
    for (int i = 0; i < 26; ++i) {
        double x = rnd.range(800, 1480), y = rnd.range(kHorizon + 60, kIntroH - 40);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3; ++k) {
            x += rnd.range(-40, 40);
            y += rnd.range(10, 40);
            cairo_line_to(cr, x, y);
        }
    }
    setColor(cr, rgb(0x7A4A22, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void pond(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    ellipse(cr, cx, cy, rx + 8, ry + 6);
    setColor(cr, rgb(0xF2D49B));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, 4);
    cairo_new_path(cr);
    ellipse(cr, cx, cy, rx, ry);
    fillPattern(cr, radial(cx - rx * 0.3, cy - ry * 0.4, 10, rx * 1.1,
                           {{0, rgb(0x8FE3FF)}, {0.6, rgb(0x29A3E8)}, {1, rgb(0x1565C0)}}));
    strokeKeep(cr, withAlpha(kInk, 0.8), 3);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - rx * 0.3 + i * rx * 0.3, cy - ry * 0.15 + (i % 2) * ry * 0.3, rx * 0.12,
                  M_PI * 1.1, M_PI * 1.9);
    }
    setColor(cr, rgb(0xFFFFFF, 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void caption(cairo_t* cr, const std::string& text, double cx, double cy) {
    auto plate = [=](cairo_t* c) { roundRect(c, cx - 240, cy - 50, 480, 100, 32); };
    cartoonShape(cr, plate, {rgb(0xFFFFFF, 0.92), rgb(0xE8F4FF, 0.92), kInk, 4, 0.25, 4, 0});
    cartoonText(cr, text, cx, cy, {Font::Bold, 40, rgb(0x1E6FD9), rgb(0x0D47A1), kWhite, 3, 0, 0, 440});
}

void tree(cairo_t* cr, double x, double ground, double s, bool dry) {
    auto trunk = [=](cairo_t* c) {
        cairo_move_to(c, x - s * 0.08, ground);
        cairo_line_to(c, x - s * 0.05, ground - s * 0.55);
        cairo_line_to(c, x + s * 0.05, ground - s * 0.55);
        cairo_line_to(c, x + s * 0.08, ground);
        cairo_close_path(c);
    };
    cartoonShape(cr, trunk, {rgb(0xA1774F), rgb(0x6D4C33), kInk, 4, 0, 0, 0});
    if (dry) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, ground - s * 0.5);
        cairo_line_to(cr, x - s * 0.25, ground - s * 0.8);
        cairo_move_to(cr, x, ground - s * 0.45);
        cairo_line_to(cr, x + s * 0.28, ground - s * 0.75);
        cairo_move_to(cr, x + s * 0.14, ground - s * 0.6);
        cairo_line_to(cr, x + s * 0.1, ground - s * 0.85);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeKeep(cr, kInk, s * 0.07);
        strokeKeep(cr, rgb(0x8D6E63), s * 0.035);
        cairo_new_path(cr);
        return;
    }
    auto crown = [=](cairo_t* c) {
        circle(c, x, ground - s * 0.8, s * 0.32);
        circle(c, x - s * 0.26, ground - s * 0.62, s * 0.24);
        circle(c, x + s * 0.26, ground - s * 0.62, s * 0.24);
    };
    cartoonShape(cr, crown, {rgb(0x9CE07A), rgb(0x3E9B3A), kInk, 4, 0.2, 4, 0.35});
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        circle(cr, x - s * 0.15 + i * s * 0.15, ground - s * (0.7 + 0.08 * (i % 2)), s * 0.035);
        setColor(cr, rgb(0xFF5252));
        cairo_fill(cr);
    }
}

void heatWaves(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    for (int k = 0; k < 3; ++k) {
        double yy = y + k * 26;
        cairo_move_to(cr, x, yy);
        for (int i = 1; i <= 8; ++i) cairo_line_to(cr, x + i * 16, yy + (i % 2 ? -6 : 6));
    }
    setColor(cr, rgb(0xFFFFFF, 0.6));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void thoughtBubble(cairo_t* cr, double x, double y) {
    auto bubble = [=](cairo_t* c) {
        circle(c, x, y, 62);
        circle(c, x - 58, y + 64, 14);
        circle(c, x - 82, y + 92, 8);
    };
    cartoonShape(cr, bubble, {rgb(0xFFFFFF), rgb(0xE3F2FD), kInk, 4, 0.2, 3, 0});
    pond(cr, x, y + 14, 40, 20);
    drawFish(cr, x + 2, y - 14, 34, FishPose{});
    drawSparkle(cr, x + 36, y - 34, 9, rgb(0xFFF59D));
}

void introPipes(cairo_t* cr, double x0, double y0, double scale) {
    using namespace pipe;
    // A short run of the game's own pipes, the water on its way through them.
    Piece straightH{{{line(edge(Side::Left), edge(Side::Right))}}, {}, {{Side::Left}, {Side::Right}}};
    Piece bend{{{arc({0, kTile}, kMid, -M_PI / 2, 0)}}, {}, {{Side::Left}, {Side::Down}}};
    Piece start{
        {{line({kMid, 42}, edge(Side::Down))}}, {{ChamberKind::Tank, {kMid, 42}, 38, 28}}, {{Side::Down}}};
    Flow down;
    down.pools.push_back({{kMid, 42}, 28, {kMid, 42}, 0, 0.45});
    down.branches.push_back({line({kMid, 68}, edge(Side::Down)), 0.35, 1});
    Flow across;
    across.branches.push_back({line(edge(Side::Left), edge(Side::Right)), 0, 1});
    Flow turnIn;  // a bend turned a quarter back: in from above, out to the right
    turnIn.branches.push_back({reversed(arc({0, kTile}, kMid, -M_PI / 2, 0)), 0, 1});
    Flow turnDown;  // turned a quarter on: in from the left, out downwards
    turnDown.branches.push_back({arc({0, kTile}, kMid, -M_PI / 2, 0), 0, 1});
    struct Cell {
        const Piece* piece;
        double x, y;
        int rot;
        double fill;
        const Flow* flow;
    };
    const Cell cells[] = {{&start, 0, 0, 0, 1, &down},
                          {&bend, 0, 120, 2, 1, &turnIn},
                          {&straightH, 120, 120, 0, 1, &across},
                          {&straightH, 240, 120, 0, 0.55, &across},
                          {&bend, 360, 120, 0, 0, &turnDown}};
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, scale, scale);
    for (const Cell& c : cells) {
        cairo_save(cr);
        cairo_translate(cr, c.x + kMid, c.y + kMid);
        cairo_rotate(cr, c.rot * M_PI / 2);
        cairo_translate(cr, -kMid, -kMid);
        drawPiece(cr, *c.piece, normalPalette());
        if (c.fill > 0) drawWater(cr, *c.piece, *c.flow, c.fill, 6);
        cairo_restore(cr);
    }
    // The start's valve, and a turning arrow over the last bend: "tap to turn".
    cairo_new_path(cr);
    circle(cr, kMid, 42, 23);
    strokeKeep(cr, kInk, 11);
    strokeKeep(cr, rgb(0xE53935), 6);
    cairo_new_path(cr);
    cairo_arc(cr, 420, 180, 78, -M_PI * 0.9, -M_PI * 0.25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeKeep(cr, kInk, 18);
    strokeKeep(cr, rgb(0xFFD54F), 10);
    cairo_new_path(cr);
    double a = -M_PI * 0.25, hx = 420 + 78 * std::cos(a), hy = 180 + 78 * std::sin(a);
    auto head = [=](cairo_t* c) {
        cairo_move_to(c, hx + 26 * -std::sin(a), hy + 26 * std::cos(a));
        cairo_line_to(c, hx + 20 * std::cos(a), hy + 20 * std::sin(a));
        cairo_line_to(c, hx - 20 * std::cos(a), hy - 20 * std::sin(a));
        cairo_close_path(c);
    };
    cartoonShape(cr, head, {rgb(0xFFF176), rgb(0xFFB300), kInk, 4, 0, 0, 0});
    cairo_restore(cr);
}

void intro(cairo_t* cr) {
    introSky(cr);
    glow(cr, 150, 150, 130, rgb(0xFFF59D), 0.9);
    cloud(cr, 330, 250, 90);
    cloud(cr, 1640, 230, 110);
    cloud(cr, 1900, 330, 70);
    // The scorching sun over the middle.
    glow(cr, 930, 320, 300, rgb(0xFFF3B0), 0.95);
    for (int i = 0; i < 12; ++i) {
        double ang = i * M_PI / 6;
        cairo_new_path(cr);
        cairo_move_to(cr, 930 + 130 * std::cos(ang - 0.12), 320 + 130 * std::sin(ang - 0.12));
        cairo_line_to(cr, 930 + 185 * std::cos(ang), 320 + 185 * std::sin(ang));
        cairo_line_to(cr, 930 + 130 * std::cos(ang + 0.12), 320 + 130 * std::sin(ang + 0.12));
        cairo_close_path(cr);
        setColor(cr, rgb(0xFFB300));
        cairo_fill_preserve(cr);
        strokeKeep(cr, kInk, 3);
    }
    cairo_new_path(cr);
    circle(cr, 930, 320, 115);
    fillPattern(cr, radial(900, 290, 10, 120, {{0, rgb(0xFFFDE7)}, {1, rgb(0xFFB300)}}));
    strokeKeep(cr, kInk, 5);
    heatWaves(cr, 700, 470);
    heatWaves(cr, 1060, 450);
    introGround(cr);
    tree(cr, 80, kHorizon + 40, 220, false);
    tree(cr, 470, kHorizon + 20, 150, false);
    tree(cr, 1130, kHorizon + 30, 170, true);
    tree(cr, 1990, kHorizon + 30, 200, false);
    // 1: Buster leaps in his lake.
    pond(cr, 270, 820, 240, 120);
    FishPose happy;
    happy.happyEyes = true;
    happy.mouthOpen = 0.8;
    happy.mouthCurve = 1;
    happy.blush = 1;
    happy.tilt = -0.35;
    happy.tail = 0.8;
    drawFish(cr, 300, 700, 170, happy);
    for (int i = 0; i < 5; ++i) drawBubble(cr, 170 + i * 52, 790 - (i % 2) * 34, 10 + i * 2);
    // 2: the lake dries up.
    cairo_new_path(cr);
    ellipse(cr, 860, 840, 200, 80);
    setColor(cr, rgb(0x7A4A22, 0.45));
    cairo_set_line_width(cr, 4);
    double dash[] = {16, 12};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    pond(cr, 860, 840, 110, 34);
    // 3: Buster stranded in a puddle, dreaming of his lake.
    pond(cr, 1270, 880, 120, 32);
    FishPose sad;
    sad.brow = -1;
    sad.mouthCurve = -1;
    sad.eyeOpen = 0.85;
    sad.lookY = 0.5;
    sad.pale = 0.25;
    sad.tear = 0.4;
    sad.tilt = 0.15;
    drawFish(cr, 1280, 815, 150, sad);
    thoughtBubble(cr, 1420, 600);
    // 4: the pipes bring the water to a new lake.
    pond(cr, 1880, 860, 150, 80);
    introPipes(cr, 1490, 540, 1.1);
    for (int i = 0; i < 3; ++i) drawSparkle(cr, 1830 + i * 60, 740 - (i % 2) * 30, 16, rgb(0xFFF59D));
    caption(cr, "Buster loves his lake...", 270, 110);
    caption(cr, "...till the summer dried it up!", 780, 110);
    caption(cr, "Poor Buster is stranded!", 1280, 110);
    caption(cr, "Turn the pipes, bring the water!", 1780, 110);
}

// ---- start-up pictures

void splash(cairo_t* cr, int width, int height) {
    const double cx = width / 2.0, cy = height / 2.0 - 20;
    cairo_new_path(cr);
    circle(cr, cx, cy + 8, 196);
    setColor(cr, Color{0, 0, 0.1, 0.3});
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy, 196);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy, 186);
    fillPattern(cr, radial(cx - 50, cy - 70, 20, 200,
                           {{0, rgb(0xB3ECFF)}, {0.5, rgb(0x29A3E8)}, {1, rgb(0x0D47A1)}}));
    cairo_new_path(cr);
    for (int i = 0; i < 7; ++i) drawBubble(cr, cx - 130 + i * 42, cy + 110 - (i % 3) * 40, 8 + (i % 3) * 4);
    FishPose p;
    p.mouthCurve = 0.9;
    p.blush = 0.8;
    p.tail = 0.5;
    p.lookX = 0.4;
    drawFish(cr, cx + 10, cy - 20, 170, p);
    auto banner = [=](cairo_t* c) { roundRect(c, cx - 226, cy + 120, 452, 110, 40); };
    cartoonShape(cr, banner, {rgb(0xFFF176), rgb(0xFF9800), kInk, 6, 0.35, 6, 0.5});
    TextStyle st{Font::Bold, 84, kWhite, rgb(0xE3F2FD), kInk, 8, 0.3, 4, 420};
    cartoonText(cr, "Quillmere", cx, cy + 172, st);
}

void backdrop(cairo_t* cr, int width, int height) {
    cairo_rectangle(cr, 0, 0, width, height);
    fillPattern(cr, linear(0, 0, 0, height, {{0, rgb(0x4FC3F7)}, {0.6, rgb(0x1E88E5)}, {1, rgb(0x0D47A1)}}));
    Random rnd(11);
    for (int i = 0; i < 18; ++i)
        drawBubble(cr, rnd.range(0, width), rnd.range(0, height), rnd.range(2, 7), 0.5);
}

}  // namespace

void drawSplash(cairo_t* cr, int width, int height) {
    splash(cr, width, height);
}
void drawIcon(cairo_t* cr, int width, int height) {
    // The start-up picture, scaled to the icon's size.
    cairo_scale(cr, width / double(kSplashSize), height / double(kSplashSize));
    splash(cr, kSplashSize, kSplashSize);
}
void drawBackdrop(cairo_t* cr, int width, int height) {
    backdrop(cr, width, height);
}

void addBackgroundTextures(Registry& r) {
    for (int wld = 0; wld < 3; ++wld) {
        std::string n = std::to_string(wld + 1);
        r.add("world" + n + "tile", 120, 120, [wld](cairo_t* cr, int) { worldTile(cr, wld); });
        r.add("world" + n + "bg", 720, 960, [wld](cairo_t* cr, int) { worldBackground(cr, wld); });
    }
    r.add("Vignette", 360, 480, [](cairo_t* cr, int) { vignette(cr); });
    r.add("Ice", 720, 960, [](cairo_t* cr, int) { iceOverlay(cr); });
    Texture& picture = r.add(kIntroName, kIntroW, kIntroH, [](cairo_t* cr, int) { intro(cr); });
    picture.ownPage = true;
    picture.group = "intro";  // shown once, on the first PLAY
}

}  // namespace art
