// The play screen's bars, buttons, fields, heat meter, power-up slots and warning sign.
#include <cmath>

#include "Motifs.h"
#include "Registry.h"

namespace art {

namespace {

constexpr Color kPanelTop = rgb(0x3A78C2);
constexpr Color kPanelBottom = rgb(0x1D3F77);

void rivets(cairo_t* cr, double x0, double x1, double y, double step) {
    for (double x = x0; x <= x1 + 0.1; x += step) {
        cairo_new_path(cr);
        circle(cr, x, y, 3.2);
        fillPattern(cr, radial(x - 1, y - 1, 0, 4, {{0, rgb(0xDCE7F5)}, {1, rgb(0x5C7AA3)}}));
        strokeKeep(cr, withAlpha(kInk, 0.8), 1.2);
    }
    cairo_new_path(cr);
}

// A panel with a bright lip along the edge that faces the board.
void panel(cairo_t* cr, double w, double h, bool lipAtBottom, bool vertical) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    if (vertical)
        fillPattern(cr, linear(0, 0, w, 0, {{0, kPanelBottom}, {1, kPanelTop}}));
    else
        fillPattern(cr, linear(0, 0, 0, h,
                               {{0, lipAtBottom ? kPanelTop : kPanelBottom},
                                {1, lipAtBottom ? kPanelBottom : kPanelTop}}));
    cairo_new_path(cr);
    // Soft diagonal stripes for texture.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (double x = -h; x < w + h; x += 46) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 20, 0);
        cairo_line_to(cr, x + 20 - h, h);
        cairo_line_to(cr, x - h, h);
        cairo_close_path(cr);
    }
    setColor(cr, rgb(0xFFFFFF, 0.04));
    cairo_fill(cr);
    cairo_restore(cr);
    const double lip = 12;
    cairo_new_path(cr);
    if (vertical)
        cairo_rectangle(cr, w - lip, 0, lip, h);
    else
        cairo_rectangle(cr, 0, lipAtBottom ? h - lip : 0, w, lip);
    fillPattern(cr, vertical ? linear(w - lip, 0, w, 0, {{0, rgb(0x9ED0FF)}, {1, rgb(0x4D8FD6)}})
                             : linear(0, lipAtBottom ? h - lip : 0, 0, lipAtBottom ? h : lip,
                                      {{0, rgb(0x9ED0FF)}, {1, rgb(0x4D8FD6)}}));
    cairo_new_path(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4);
    if (vertical) {
        cairo_move_to(cr, w - lip, 0);
        cairo_line_to(cr, w - lip, h);
        cairo_move_to(cr, w - 2, 0);
        cairo_line_to(cr, w - 2, h);
    } else {
        double y = lipAtBottom ? h - lip : lip;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        double e = lipAtBottom ? h - 2 : 2;
        cairo_move_to(cr, 0, e);
        cairo_line_to(cr, w, e);
    }
    cairo_stroke(cr);
    if (vertical) {
        for (double y = 24; y < h; y += 72) rivets(cr, w - lip / 2, w - lip / 2, y, 1);
    } else {
        rivets(cr, 24, w - 24, lipAtBottom ? h - lip / 2 : lip / 2, 96);
    }
}

void field(cairo_t* cr, bool on) {
    auto box = [](cairo_t* c) { roundRect(c, 3, 3, 137, 78, 22); };
    cairo_new_path(cr);
    box(cr);
    if (on)
        fillVertical(cr, 3, 81, rgb(0x7EE07F), rgb(0x2E9E3C));
    else
        fillVertical(cr, 3, 81, rgb(0x0D2244, 0.78), rgb(0x163566, 0.78));
    strokeKeep(cr, kInk, 4);
    cairo_new_path(cr);
    roundRect(cr, 8, 8, 127, 68, 17);
    setColor(cr, on ? rgb(0xD7FFD0, 0.7) : rgb(0x8DBBFF, 0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void pauseIcon(cairo_t* cr, double cx, double cy, double s) {
    for (double dx : {-0.17, 0.17}) {
        auto bar = [&](cairo_t* c) {
            roundRect(c, cx + dx * s - s * 0.09, cy - s * 0.26, s * 0.18, s * 0.52, s * 0.05);
        };
        cartoonShape(cr, bar, {kWhite, rgb(0xE3F2FD), kInk, s * 0.04, 0, 0, 0});
    }
}

void retryIcon(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.22, a0 = -M_PI * 0.15, a1 = M_PI * 1.45;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    strokeKeep(cr, kInk, s * 0.19);
    strokeKeep(cr, kWhite, s * 0.1);
    cairo_new_path(cr);
    double px = cx + r * std::cos(a1), py = cy + r * std::sin(a1);
    double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
    auto head = [=](cairo_t* c) {
        cairo_move_to(c, px + tx * s * 0.18, py + ty * s * 0.18);
        cairo_line_to(c, px + nx * s * 0.14 - tx * s * 0.03, py + ny * s * 0.14 - ty * s * 0.03);
        cairo_line_to(c, px - nx * s * 0.14 - tx * s * 0.03, py - ny * s * 0.14 - ty * s * 0.03);
        cairo_close_path(c);
    };
    cartoonShape(cr, head, {kWhite, kWhite, kInk, s * 0.04, 0, 0, 0});
    cairo_restore(cr);
}

void skipIcon(cairo_t* cr, double cx, double cy, double s) {
    for (double dx : {-0.12, 0.12}) {
        auto tri = [&](cairo_t* c) {
            double x = cx + dx * s;
            cairo_move_to(c, x - s * 0.13, cy - s * 0.2);
            cairo_line_to(c, x + s * 0.15, cy);
            cairo_line_to(c, x - s * 0.13, cy + s * 0.2);
            cairo_close_path(c);
        };
        cartoonShape(cr, tri, {kWhite, rgb(0xE3F2FD), kInk, s * 0.04, 0, 0, 0});
    }
}

// A square push button, raised, or pressed down.
void squareButton(cairo_t* cr, double size, bool pressed, Color top, Color bottom,
                  void (*icon)(cairo_t*, double, double, double)) {
    const double depth = 6, inset = 4;
    double y = pressed ? depth : 0;
    auto base = [&](cairo_t* c) {
        roundRect(c, inset, inset + depth, size - 2 * inset, size - 2 * inset - depth, 20);
    };
    if (!pressed) cartoonShape(cr, base, {darken(bottom, 0.35), darken(bottom, 0.45), kInk, 3.5, 0, 0, 0});
    auto face = [&](cairo_t* c) {
        roundRect(c, inset, inset + y, size - 2 * inset, size - 2 * inset - depth, 20);
    };
    Color t = pressed ? darken(top, 0.12) : top, b = pressed ? darken(bottom, 0.12) : bottom;
    cartoonShape(cr, face, {t, b, kInk, 3.5, 0, 0, pressed ? 0.2 : 0.45});
    icon(cr, size / 2, size / 2 + y - depth / 2, size);
}

void heatColour(cairo_t* cr) {
    auto bar = [](cairo_t* c) { roundRect(c, 0, 0, 360, 36, 18); };
    cairo_new_path(cr);
    bar(cr);
    fillPattern(cr, linear(0, 0, 360, 0,
                           {{0, rgb(0xE53935)},
                            {0.25, rgb(0xFF8F00)},
                            {0.5, rgb(0xFFD600)},
                            {0.78, rgb(0x9CCC65)},
                            {1, rgb(0x43A047)}}));
    cairo_new_path(cr);
    glossOver(cr, bar, 0.5);
    // Fine ticks.
    cairo_new_path(cr);
    for (int i = 1; i < 12; ++i) {
        cairo_move_to(cr, i * 30, 26);
        cairo_line_to(cr, i * 30, 33);
    }
    setColor(cr, rgb(0xFFFFFF, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void heatFrame(cairo_t* cr) {
    cairo_new_path(cr);
    roundRect(cr, 4, 4, 376, 52, 26);
    roundRect(cr, 12, 12, 360, 36, 18);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillPattern(cr, linear(0, 4, 0, 56, {{0, rgb(0xE8F1FB)}, {1, rgb(0x7E98B8)}}));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    roundRect(cr, 4, 4, 376, 52, 26);
    strokeKeep(cr, kInk, 4);
    cairo_new_path(cr);
    roundRect(cr, 12, 12, 360, 36, 18);
    strokeKeep(cr, kInk, 3);
    cairo_new_path(cr);
    rivets(cr, 20, 20, 30, 1);
    rivets(cr, 364, 364, 30, 1);
}

// A water drop on a stem: the time left.
void heatIndicator(cairo_t* cr) {
    auto stem = [](cairo_t* c) { roundRect(c, 11, 20, 10, 34, 5); };
    cartoonShape(cr, stem, {kWhite, rgb(0xCFD8DC), kInk, 3, 0, 0, 0});
    auto drop = [](cairo_t* c) {
        cairo_move_to(c, 16, 2);
        cairo_curve_to(c, 24, 12, 29, 18, 29, 24);
        cairo_curve_to(c, 29, 31, 23, 36, 16, 36);
        cairo_curve_to(c, 9, 36, 3, 31, 3, 24);
        cairo_curve_to(c, 3, 18, 8, 12, 16, 2);
        cairo_close_path(c);
    };
    cartoonShape(cr, drop, {rgb(0x8FE3FF), rgb(0x1E88E5), kInk, 3, 0.25, 2, 0.5});
}

void powerNode(cairo_t* cr, bool on) {
    if (on) glow(cr, 50, 50, 50, rgb(0xFFE066), 0.9);
    auto disc = [](cairo_t* c) { circle(c, 50, 50, 42); };
    if (on)
        cartoonShape(cr, disc, {rgb(0xFFF59D), rgb(0xFFB300), kInk, 4, 0.3, 3, 0.4});
    else
        cartoonShape(cr, disc, {rgb(0x4F8BD6), rgb(0x1D3F77), kInk, 4, 0.3, 3, 0.3});
    cairo_new_path(cr);
    circle(cr, 50, 50, 33);
    setColor(cr, on ? rgb(0xFFFDE7, 0.9) : rgb(0x0E2447, 0.8));
    cairo_fill_preserve(cr);
    strokeKeep(cr, on ? rgb(0xFF8F00) : rgb(0x8DBBFF, 0.6), 2.5);
}

void plusBadge(cairo_t* cr) {
    auto disc = [](cairo_t* c) { circle(c, 18, 18, 14); };
    cartoonShape(cr, disc, {rgb(0x9CE86A), rgb(0x2E9E3C), kInk, 3, 0.25, 2, 0.4});
    cairo_new_path(cr);
    cairo_move_to(cr, 11, 18);
    cairo_line_to(cr, 25, 18);
    cairo_move_to(cr, 18, 11);
    cairo_line_to(cr, 18, 25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
}

void frost(cairo_t* cr) {
    auto pane = [](cairo_t* c) { roundRect(c, 3, 3, 144, 84, 22); };
    cairo_new_path(cr);
    pane(cr);
    fillPattern(cr, radial(75, 45, 10, 90,
                           {{0, rgb(0xE1F5FE, 0.35)}, {0.7, rgb(0xB3E5FC, 0.55)}, {1, rgb(0xFFFFFF, 0.9)}}));
    strokeKeep(cr, rgb(0xFFFFFF, 0.95), 4);
    strokeKeep(cr, rgb(0x4FC3F7), 1.5);
    cairo_new_path(cr);
    // Icicles along the top and frost crystals in the corners.
    for (int i = 0; i < 7; ++i) {
        double x = 18 + i * 19, len = 8 + (i * 7 % 5) * 2.5;
        cairo_move_to(cr, x - 5, 4);
        cairo_line_to(cr, x + 5, 4);
        cairo_line_to(cr, x, 4 + len);
        cairo_close_path(cr);
    }
    setColor(cr, rgb(0xFFFFFF, 0.95));
    cairo_fill_preserve(cr);
    strokeKeep(cr, rgb(0x81D4FA), 1);
    cairo_new_path(cr);
    const double corners[][2] = {{14, 74}, {136, 74}, {12, 16}, {138, 16}};
    for (auto& c : corners) drawSparkle(cr, c[0], c[1], 9, rgb(0xE1F5FE));
}

void warningFrame(cairo_t* cr) {
    // Tinted red by the game: white brackets over the power-up row, with arrows pointing down at it.
    cairo_new_path(cr);
    roundRect(cr, 6, 6, 428, 30, 15);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        double x = 52 + i * 105;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 14, 34);
        cairo_line_to(cr, x + 14, 34);
        cairo_line_to(cr, x, 56);
        cairo_close_path(cr);
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    roundRect(cr, 12, 12, 416, 18, 9);
    setColor(cr, rgb(0xFFFFFF, 0.35));
    cairo_fill(cr);
}

void warningTextBase(cairo_t* cr) {
    auto bubble = [](cairo_t* c) {
        roundRect(c, 6, 6, 248, 52, 24);
        cairo_move_to(c, 40, 54);
        cairo_line_to(c, 30, 72);
        cairo_line_to(c, 62, 54);
        cairo_close_path(c);
    };
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    bubble(cr);
    setColor(cr, rgb(0x000000, 0.25));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    bubble(cr);
    setColor(cr, rgb(0xF2F2F2));
    cairo_fill(cr);
    glossOver(
        cr, [](cairo_t* c) { roundRect(c, 6, 6, 248, 52, 24); }, 0.6);
}

void hudPipe(cairo_t* cr) {
    auto tube = [](cairo_t* c) { roundRect(c, 0, 8, 720, 26, 13); };
    cartoonShape(cr, tube, {rgb(0xF4F8FB), rgb(0x7C90A3), kInk, 4, 0.25, 3, 0.4});
    for (double x = 60; x < 720; x += 150) {
        auto collar = [x](cairo_t* c) { roundRect(c, x - 8, 2, 16, 38, 4); };
        cartoonShape(cr, collar, {rgb(0xFFE8A3), rgb(0xCF8A16), kInk, 3, 0, 0, 0.3});
    }
}

void dock(cairo_t* cr) {
    auto deck = [](cairo_t* c) { roundRect(c, 6, 20, 288, 60, 16); };
    cartoonShape(cr, deck, {rgb(0xC58B55), rgb(0x7A4B25), kInk, 4, 0.3, 4, 0.3});
    cairo_new_path(cr);
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, 6 + i * 48, 24);
        cairo_line_to(cr, 6 + i * 48, 76);
    }
    setColor(cr, withAlpha(kInk, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (double x : {30.0, 270.0}) {
        auto post = [x](cairo_t* c) { roundRect(c, x - 9, 4, 18, 92, 6); };
        cartoonShape(cr, post, {rgb(0xA8713F), rgb(0x5E3A1C), kInk, 3, 0, 0, 0.2});
    }
}

void fan(cairo_t* cr, bool rotor) {
    if (!rotor) {
        auto housing = [](cairo_t* c) { circle(c, 90, 90, 84); };
        cartoonShape(cr, housing, {rgb(0x9FB3C8), rgb(0x4A5D75), kInk, 4, 0, 0, 0.35});
        cairo_new_path(cr);
        circle(cr, 90, 90, 70);
        setColor(cr, rgb(0x1A2638));
        cairo_fill_preserve(cr);
        strokeKeep(cr, kInk, 3);
        cairo_new_path(cr);
        for (int i = 0; i < 16; ++i) {
            double a = i * M_PI / 8;
            circle(cr, 90 + 77 * std::cos(a), 90 + 77 * std::sin(a), 2.5);
        }
        setColor(cr, rgb(0xDCE7F5));
        cairo_fill(cr);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 70, 70);
        cairo_rotate(cr, i * M_PI / 2);
        auto blade = [](cairo_t* c) {
            cairo_move_to(c, 0, -8);
            cairo_curve_to(c, 20, -30, 52, -26, 62, -8);
            cairo_curve_to(c, 50, 6, 24, 10, 0, 8);
            cairo_close_path(c);
        };
        cartoonShape(cr, blade, {rgb(0xFFE082), rgb(0xF9A825), kInk, 3, 0, 0, 0.35});
        cairo_restore(cr);
    }
    auto hub = [](cairo_t* c) { circle(c, 70, 70, 14); };
    cartoonShape(cr, hub, {rgb(0xF4F8FB), rgb(0x7C90A3), kInk, 3, 0, 0, 0.4});
}

}  // namespace

void addHudTextures(Registry& r) {
    r.add("hud_top_bg", 720, 200, [](cairo_t* cr, int) { panel(cr, 720, 200, true, false); });
    r.add("hud_bottom_bg", 720, 140, [](cairo_t* cr, int) { panel(cr, 720, 140, false, false); });
    r.add("hud_side_bg", 160, 960, [](cairo_t* cr, int) { panel(cr, 160, 960, false, true); });
    r.add("hud_bottom_fan_bg", 180, 180, [](cairo_t* cr, int) { fan(cr, false); });
    r.add("hud_bottom_fan_rotor", 140, 140, [](cairo_t* cr, int) { fan(cr, true); });
    r.add("hud_bottom_pipe", 720, 44, [](cairo_t* cr, int) { hudPipe(cr); });
    r.add("Dock", 300, 100, [](cairo_t* cr, int) { dock(cr); });
    // Three-slice: 30 px left end, 83 px middle, 30 px right end.
    r.add("input_bg", 143, 84, [](cairo_t* cr, int) { field(cr, false); });
    r.add("input_bg_on", 143, 84, [](cairo_t* cr, int) { field(cr, true); });

    struct Btn {
        const char* name;
        Color top, bottom;
        void (*icon)(cairo_t*, double, double, double);
    };
    const Btn buttons[] = {{"btn_pause", rgb(0x6FD3FF), rgb(0x1E88E5), pauseIcon},
                           {"btn_retry", rgb(0xFFD36E), rgb(0xF57C00), retryIcon},
                           {"btn_skip", rgb(0x9CE86A), rgb(0x2E9E3C), skipIcon}};
    for (const Btn& b : buttons) {
        r.add(b.name, 90, 90,
              [b](cairo_t* cr, int) { squareButton(cr, 90, false, b.top, b.bottom, b.icon); });
        r.add(std::string(b.name) + "_pressed", 90, 90,
              [b](cairo_t* cr, int) { squareButton(cr, 90, true, b.top, b.bottom, b.icon); });
    }

    r.add("heatmeter_color", 360, 36, [](cairo_t* cr, int) { heatColour(cr); });
    r.add("heatmeter_bg", 384, 60, [](cairo_t* cr, int) { heatFrame(cr); });
    r.add("heatmeter_indicator", 32, 56, [](cairo_t* cr, int) { heatIndicator(cr); });
    r.add("heatmeter_full_star", 44, 44, [](cairo_t* cr, int) { drawStar(cr, 22, 23, 19, true); });
    r.add("heatmeter_empty_star", 44, 44, [](cairo_t* cr, int) { drawStar(cr, 22, 23, 19, false); });

    r.add("powernode", 100, 100, [](cairo_t* cr, int) { powerNode(cr, false); });
    r.add("powernodeon", 100, 100, [](cairo_t* cr, int) { powerNode(cr, true); });
    r.add("powerup_plus", 36, 36, [](cairo_t* cr, int) { plusBadge(cr); });
    const char* icons[] = {"Freeze", "Time", "Undo", "4way"};
    for (int type = 0; type < 4; ++type) {
        r.add(icons[type], 180, 180, [type](cairo_t* cr, int) { drawPowerUpIcon(cr, type, 90, 90, 170); });
        r.add(std::string(icons[type]) + "_Small", 64, 64,
              [type](cairo_t* cr, int) { drawPowerUpIcon(cr, type, 32, 32, 60); });
    }
    r.add("timefreeze", 150, 90, [](cairo_t* cr, int) { frost(cr); });
    r.add("Warning", 440, 58, [](cairo_t* cr, int) { warningFrame(cr); });
    r.add("Waring-Text-Base", 260, 76, [](cairo_t* cr, int) { warningTextBase(cr); });
    r.add("Waring-Text", 240, 50, [](cairo_t* cr, int) {
        cartoonText(cr, "USE A POWER-UP!", 120, 25,
                    {Font::Bold, 30, kWhite, rgb(0xFFF8E1), kInk, 4, 0.3, 2, 228});
    });
}

}  // namespace art
