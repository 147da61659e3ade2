// Buttons, icons, coins, the sound and music switches and the level editor's controls.
#include <cmath>

#include "Motifs.h"
#include "Registry.h"

namespace art {

namespace {

using Icon = void (*)(cairo_t*, double cx, double cy, double s);

void strokeTwice(cairo_t* cr, double width, Color c, double outline = 0) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeKeep(cr, kInk, width + 2 * (outline > 0 ? outline : width * 0.35));
    strokeKeep(cr, c, width);
    cairo_new_path(cr);
}

// ---- icons, each about `s` across, centred on (cx, cy)

void gearIcon(cairo_t* cr, double cx, double cy, double s) {
    auto gear = [=](cairo_t* c) {
        const int teeth = 8;
        double ro = s * 0.46, ri = s * 0.36;
        cairo_new_sub_path(c);
        for (int i = 0; i < teeth * 4; ++i) {
            double a = i * M_PI * 2 / (teeth * 4);
            double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
            double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            if (i == 0)
                cairo_move_to(c, x, y);
            else
                cairo_line_to(c, x, y);
        }
        cairo_close_path(c);
    };
    cartoonShape(cr, gear, {rgb(0xCFD8E3), rgb(0x6B7F96), kInk, s * 0.045, 0.25, s * 0.03, 0.4});
    cairo_new_path(cr);
    circle(cr, cx, cy, s * 0.15);
    setColor(cr, rgb(0xFFF8E7));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, s * 0.045);
    cairo_new_path(cr);
}

void trophyIcon(cairo_t* cr, double cx, double cy, double s) {
    // Handles, cup, stem and base.
    cairo_new_path(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + side * s * 0.28, cy - s * 0.16, s * 0.13, side > 0 ? -M_PI / 2 : M_PI / 2,
                  side > 0 ? M_PI / 2 : 1.5 * M_PI);
    }
    strokeTwice(cr, s * 0.06, rgb(0xFFC107), s * 0.035);
    auto cup = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.3, cy - s * 0.34);
        cairo_line_to(c, cx + s * 0.3, cy - s * 0.34);
        cairo_curve_to(c, cx + s * 0.3, cy + s * 0.02, cx + s * 0.14, cy + s * 0.12, cx, cy + s * 0.12);
        cairo_curve_to(c, cx - s * 0.14, cy + s * 0.12, cx - s * 0.3, cy + s * 0.02, cx - s * 0.3,
                       cy - s * 0.34);
        cairo_close_path(c);
        roundRect(c, cx - s * 0.06, cy + s * 0.08, s * 0.12, s * 0.16, s * 0.02);
        roundRect(c, cx - s * 0.24, cy + s * 0.22, s * 0.48, s * 0.14, s * 0.04);
    };
    cartoonShape(cr, cup, {rgb(0xFFF08A), rgb(0xF29F05), kInk, s * 0.04, 0.25, s * 0.03, 0.5});
    drawStar(cr, cx, cy - s * 0.14, s * 0.12, true);
}

void gridIcon(cairo_t* cr, double cx, double cy, double s) {
    const Color colours[4] = {rgb(0xFF6B6B), rgb(0x4FC3F7), rgb(0xFFD54F), rgb(0x81C784)};
    for (int i = 0; i < 4; ++i) {
        double x = cx + (i % 2 ? 0.04 : -0.38) * s, y = cy + (i / 2 ? 0.04 : -0.38) * s;
        auto sq = [=](cairo_t* c) { roundRect(c, x, y, s * 0.34, s * 0.34, s * 0.08); };
        cartoonShape(cr, sq, {lighten(colours[i], 0.3), colours[i], kInk, s * 0.035, 0.2, s * 0.02, 0.4});
    }
}

void letterTile(cairo_t* cr, double cx, double cy, double s, Color top, Color bottom) {
    auto tile = [=](cairo_t* c) { roundRect(c, cx - s * 0.42, cy - s * 0.42, s * 0.84, s * 0.84, s * 0.18); };
    cartoonShape(cr, tile, {top, bottom, kInk, s * 0.04, 0.25, s * 0.03, 0.3});
}

void facebookIcon(cairo_t* cr, double cx, double cy, double s) {
    letterTile(cr, cx, cy, s, rgb(0x5B8DEF), rgb(0x2C5BC4));
    cairo_new_path(cr);
    textPath(cr, "f", Font::Sans, s * 0.7, cx + s * 0.04, cy + s * 0.06);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void birdIcon(cairo_t* cr, double cx, double cy, double s) {
    letterTile(cr, cx, cy, s, rgb(0x7FD6FF), rgb(0x1DA1F2));
    auto bird = [=](cairo_t* c) {
        ellipse(c, cx + s * 0.02, cy + s * 0.04, s * 0.22, s * 0.16);
        circle(c, cx + s * 0.16, cy - s * 0.1, s * 0.11);
        cairo_move_to(c, cx + s * 0.25, cy - s * 0.14);
        cairo_line_to(c, cx + s * 0.36, cy - s * 0.1);
        cairo_line_to(c, cx + s * 0.25, cy - s * 0.05);
        cairo_close_path(c);
        cairo_move_to(c, cx - s * 0.16, cy - s * 0.02);
        cairo_curve_to(c, cx - s * 0.3, cy - s * 0.12, cx - s * 0.34, cy - s * 0.26, cx - s * 0.3,
                       cy - s * 0.3);
        cairo_curve_to(c, cx - s * 0.16, cy - s * 0.2, cx - s * 0.04, cy - s * 0.1, cx, cy - s * 0.04);
        cairo_close_path(c);
    };
    cairo_new_path(cr);
    bird(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, cx + s * 0.18, cy - s * 0.12, s * 0.025);
    setColor(cr, rgb(0x1DA1F2));
    cairo_fill(cr);
}

void houseIcon(cairo_t* cr, double cx, double cy, double s) {
    auto walls = [=](cairo_t* c) { roundRect(c, cx - s * 0.28, cy - s * 0.06, s * 0.56, s * 0.4, s * 0.04); };
    cartoonShape(cr, walls, {rgb(0xFFF3D6), rgb(0xF0D29A), kInk, s * 0.04, 0.25, s * 0.03, 0});
    auto roof = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.42, cy);
        cairo_line_to(c, cx, cy - s * 0.38);
        cairo_line_to(c, cx + s * 0.42, cy);
        cairo_close_path(c);
    };
    cartoonShape(cr, roof, {rgb(0xFF7B6B), rgb(0xD63B2F), kInk, s * 0.045, 0, 0, 0.3});
    auto door = [=](cairo_t* c) { roundRect(c, cx - s * 0.08, cy + s * 0.1, s * 0.16, s * 0.24, s * 0.05); };
    cartoonShape(cr, door, {rgb(0x8D6E63), rgb(0x5D4037), kInk, s * 0.03, 0, 0, 0});
}

void mapIcon(cairo_t* cr, double cx, double cy, double s) {
    auto sheet = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.4, cy - s * 0.28);
        cairo_line_to(c, cx - s * 0.13, cy - s * 0.36);
        cairo_line_to(c, cx + s * 0.13, cy - s * 0.28);
        cairo_line_to(c, cx + s * 0.4, cy - s * 0.36);
        cairo_line_to(c, cx + s * 0.4, cy + s * 0.3);
        cairo_line_to(c, cx + s * 0.13, cy + s * 0.38);
        cairo_line_to(c, cx - s * 0.13, cy + s * 0.3);
        cairo_line_to(c, cx - s * 0.4, cy + s * 0.38);
        cairo_close_path(c);
    };
    cartoonShape(cr, sheet, {rgb(0xC8F7C5), rgb(0x7CCB7A), kInk, s * 0.04, 0.25, s * 0.03, 0});
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.13, cy - s * 0.36);
    cairo_line_to(cr, cx - s * 0.13, cy + s * 0.3);
    cairo_move_to(cr, cx + s * 0.13, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.13, cy + s * 0.38);
    setColor(cr, withAlpha(kInk, 0.45));
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    // A dotted water path to a star.
    cairo_move_to(cr, cx - s * 0.3, cy + s * 0.24);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.2, cx, cy - s * 0.1, cx + s * 0.22, cy - s * 0.14);
    double dash[] = {s * 0.05, s * 0.05};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, rgb(0x1E88E5));
    cairo_set_line_width(cr, s * 0.045);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    drawStar(cr, cx + s * 0.24, cy - s * 0.16, s * 0.1, true);
}

// A clockwise circular arrow: the arc ends in a head that points along it.
void circleArrow(cairo_t* cr, double cx, double cy, double s, Color top, Color bottom) {
    const double r = s * 0.25, a0 = -M_PI * 0.15, a1 = M_PI * 1.45;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    strokeTwice(cr, s * 0.12, bottom, s * 0.04);
    double px = cx + r * std::cos(a1), py = cy + r * std::sin(a1);
    double tx = -std::sin(a1), ty = std::cos(a1);  // clockwise tangent
    double nx = std::cos(a1), ny = std::sin(a1);
    const double len = s * 0.2, half = s * 0.16;
    auto head = [=](cairo_t* c) {
        cairo_move_to(c, px + tx * len, py + ty * len);
        cairo_line_to(c, px + nx * half - tx * s * 0.03, py + ny * half - ty * s * 0.03);
        cairo_line_to(c, px - nx * half - tx * s * 0.03, py - ny * half - ty * s * 0.03);
        cairo_close_path(c);
    };
    cartoonShape(cr, head, {top, bottom, kInk, s * 0.035, 0, 0, 0});
}

void circleArrowIcon(cairo_t* cr, double cx, double cy, double s) {
    circleArrow(cr, cx, cy, s, rgb(0xFFC46B), rgb(0xFF9800));
}

void arrowIcon(cairo_t* cr, double cx, double cy, double s, bool right, Color top, Color bottom) {
    double d = right ? 1 : -1;
    auto arrow = [=](cairo_t* c) {
        cairo_move_to(c, cx - d * s * 0.34, cy - s * 0.12);
        cairo_line_to(c, cx + d * s * 0.02, cy - s * 0.12);
        cairo_line_to(c, cx + d * s * 0.02, cy - s * 0.3);
        cairo_line_to(c, cx + d * s * 0.38, cy);
        cairo_line_to(c, cx + d * s * 0.02, cy + s * 0.3);
        cairo_line_to(c, cx + d * s * 0.02, cy + s * 0.12);
        cairo_line_to(c, cx - d * s * 0.34, cy + s * 0.12);
        cairo_close_path(c);
    };
    cartoonShape(cr, arrow, {top, bottom, kInk, s * 0.045, 0.25, s * 0.03, 0.4});
}

void nextIcon(cairo_t* cr, double cx, double cy, double s) {
    auto tri = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.22, cy - s * 0.32);
        cairo_line_to(c, cx + s * 0.34, cy);
        cairo_line_to(c, cx - s * 0.22, cy + s * 0.32);
        cairo_close_path(c);
    };
    cartoonShape(cr, tri, {rgb(0x9CE86A), rgb(0x2E9E3C), kInk, s * 0.05, 0.25, s * 0.03, 0.4});
}

void backIcon(cairo_t* cr, double cx, double cy, double s) {
    arrowIcon(cr, cx, cy, s, false, rgb(0x7FD3FF), rgb(0x1E88E5));
}

void cameraIcon(cairo_t* cr, double cx, double cy, double s) {
    auto body = [=](cairo_t* c) { roundRect(c, cx - s * 0.42, cy - s * 0.26, s * 0.58, s * 0.52, s * 0.1); };
    cartoonShape(cr, body, {rgb(0xFF8A80), rgb(0xE53935), kInk, s * 0.045, 0.25, s * 0.03, 0.35});
    auto lens = [=](cairo_t* c) {
        cairo_move_to(c, cx + s * 0.16, cy - s * 0.08);
        cairo_line_to(c, cx + s * 0.44, cy - s * 0.24);
        cairo_line_to(c, cx + s * 0.44, cy + s * 0.24);
        cairo_line_to(c, cx + s * 0.16, cy + s * 0.08);
        cairo_close_path(c);
    };
    cartoonShape(cr, lens, {rgb(0xFF8A80), rgb(0xC62828), kInk, s * 0.045, 0, 0, 0});
    auto play = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.2, cy - s * 0.13);
        cairo_line_to(c, cx - s * 0.0, cy);
        cairo_line_to(c, cx - s * 0.2, cy + s * 0.13);
        cairo_close_path(c);
    };
    cairo_new_path(cr);
    play(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void speaker(cairo_t* cr, double cx, double cy, double s) {
    auto spk = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.36, cy - s * 0.12);
        cairo_line_to(c, cx - s * 0.2, cy - s * 0.12);
        cairo_line_to(c, cx + s * 0.02, cy - s * 0.32);
        cairo_line_to(c, cx + s * 0.02, cy + s * 0.32);
        cairo_line_to(c, cx - s * 0.2, cy + s * 0.12);
        cairo_line_to(c, cx - s * 0.36, cy + s * 0.12);
        cairo_close_path(c);
    };
    cartoonShape(cr, spk, {kWhite, rgb(0xD7E3F0), kInk, s * 0.05, 0.25, s * 0.03, 0});
}

void soundIcon(cairo_t* cr, double cx, double cy, double s, bool on) {
    speaker(cr, cx - s * 0.04, cy, s);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, cx + s * 0.02, cy, s * (0.18 + 0.14 * i), -M_PI / 3.5, M_PI / 3.5);
            strokeTwice(cr, s * 0.07, kWhite, s * 0.035);
        }
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * 0.12, cy - s * 0.14);
        cairo_line_to(cr, cx + s * 0.4, cy + s * 0.14);
        cairo_move_to(cr, cx + s * 0.4, cy - s * 0.14);
        cairo_line_to(cr, cx + s * 0.12, cy + s * 0.14);
        strokeTwice(cr, s * 0.08, rgb(0xFF5252), s * 0.035);
    }
}

void musicIcon(cairo_t* cr, double cx, double cy, double s, bool on) {
    auto note = [=](cairo_t* c) {
        ellipse(c, cx - s * 0.2, cy + s * 0.22, s * 0.13, s * 0.1);
        ellipse(c, cx + s * 0.2, cy + s * 0.14, s * 0.13, s * 0.1);
        cairo_move_to(c, cx - s * 0.1, cy + s * 0.2);
        cairo_line_to(c, cx - s * 0.1, cy - s * 0.24);
        cairo_line_to(c, cx + s * 0.3, cy - s * 0.34);
        cairo_line_to(c, cx + s * 0.3, cy + s * 0.12);
        cairo_line_to(c, cx + s * 0.22, cy + s * 0.12);
        cairo_line_to(c, cx + s * 0.22, cy - s * 0.18);
        cairo_line_to(c, cx - s * 0.02, cy - s * 0.12);
        cairo_line_to(c, cx - s * 0.02, cy + s * 0.2);
        cairo_close_path(c);
    };
    cartoonShape(cr, note, {kWhite, rgb(0xD7E3F0), kInk, s * 0.045, 0.25, s * 0.03, 0});
    if (!on) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.38, cy - s * 0.36);
        cairo_line_to(cr, cx + s * 0.38, cy + s * 0.36);
        strokeTwice(cr, s * 0.08, rgb(0xFF5252), s * 0.035);
    }
}

void floppyIcon(cairo_t* cr, double cx, double cy, double s) {
    auto body = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.36, cy - s * 0.36);
        cairo_line_to(c, cx + s * 0.22, cy - s * 0.36);
        cairo_line_to(c, cx + s * 0.36, cy - s * 0.22);
        cairo_line_to(c, cx + s * 0.36, cy + s * 0.36);
        cairo_line_to(c, cx - s * 0.36, cy + s * 0.36);
        cairo_close_path(c);
    };
    cartoonShape(cr, body, {rgb(0x64B5F6), rgb(0x1565C0), kInk, s * 0.045, 0.25, s * 0.03, 0.3});
    cairo_new_path(cr);
    roundRect(cr, cx - s * 0.2, cy - s * 0.36, s * 0.36, s * 0.22, s * 0.03);
    setColor(cr, rgb(0xE3EAF0));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, s * 0.03);
    cairo_new_path(cr);
    roundRect(cr, cx - s * 0.24, cy + s * 0.02, s * 0.48, s * 0.3, s * 0.04);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, s * 0.03);
    cairo_new_path(cr);
}

void trashIcon(cairo_t* cr, double cx, double cy, double s) {
    auto can = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.27, cy - s * 0.2);
        cairo_line_to(c, cx + s * 0.27, cy - s * 0.2);
        cairo_line_to(c, cx + s * 0.21, cy + s * 0.38);
        cairo_line_to(c, cx - s * 0.21, cy + s * 0.38);
        cairo_close_path(c);
    };
    cartoonShape(cr, can, {rgb(0xB0BEC5), rgb(0x607D8B), kInk, s * 0.045, 0.25, s * 0.03, 0.3});
    auto lid = [=](cairo_t* c) {
        roundRect(c, cx - s * 0.34, cy - s * 0.32, s * 0.68, s * 0.1, s * 0.04);
        roundRect(c, cx - s * 0.1, cy - s * 0.4, s * 0.2, s * 0.1, s * 0.03);
    };
    cartoonShape(cr, lid, {rgb(0xCFD8DC), rgb(0x78909C), kInk, s * 0.04, 0, 0, 0});
    cairo_new_path(cr);
    for (double dx : {-0.1, 0.0, 0.1}) {
        cairo_move_to(cr, cx + dx * s, cy - s * 0.1);
        cairo_line_to(cr, cx + dx * s, cy + s * 0.3);
    }
    setColor(cr, withAlpha(kInk, 0.6));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
}

void folderIcon(cairo_t* cr, double cx, double cy, double s) {
    auto back = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.38, cy - s * 0.26);
        cairo_line_to(c, cx - s * 0.1, cy - s * 0.26);
        cairo_line_to(c, cx - s * 0.02, cy - s * 0.18);
        cairo_line_to(c, cx + s * 0.38, cy - s * 0.18);
        cairo_line_to(c, cx + s * 0.38, cy + s * 0.3);
        cairo_line_to(c, cx - s * 0.38, cy + s * 0.3);
        cairo_close_path(c);
    };
    cartoonShape(cr, back, {rgb(0xFFCA6B), rgb(0xE69A17), kInk, s * 0.045, 0.25, s * 0.03, 0});
    auto front = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.32, cy - s * 0.06);
        cairo_line_to(c, cx + s * 0.44, cy - s * 0.06);
        cairo_line_to(c, cx + s * 0.38, cy + s * 0.3);
        cairo_line_to(c, cx - s * 0.38, cy + s * 0.3);
        cairo_close_path(c);
    };
    cartoonShape(cr, front, {rgb(0xFFE39A), rgb(0xFFB74D), kInk, s * 0.04, 0, 0, 0.3});
}

void crossIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.2, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.2);
    cairo_move_to(cr, cx + s * 0.2, cy - s * 0.2);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.2);
    strokeTwice(cr, s * 0.14, kWhite, s * 0.05);
}

// ---- buttons

// The cream squircle behind the icon buttons and small dialog buttons; pressed, it sinks.
void creamButton(cairo_t* cr, double w, double h, bool pressed) {
    const double depth = 8, inset = 5, r = 30;
    auto base = [=](cairo_t* c) {
        roundRect(c, inset, inset + depth, w - 2 * inset, h - 2 * inset - depth, r);
    };
    cartoonShape(cr, base, {rgb(0xF2A93B), rgb(0xC97A12), kInk, 4, pressed ? 0 : 0.3, 4, 0});
    double y = pressed ? depth - 2 : 0;
    auto face = [=](cairo_t* c) { roundRect(c, inset, inset + y, w - 2 * inset, h - 2 * inset - depth, r); };
    Color top = pressed ? rgb(0xFFE9B8) : rgb(0xFFFBEF), bottom = pressed ? rgb(0xF7C873) : rgb(0xFFDE96);
    cartoonShape(cr, face, {top, bottom, kInk, 4, 0, 0, pressed ? 0.25 : 0.6});
}

void pillButton(cairo_t* cr, double w, double h, Color top, Color bottom, bool pressed = false) {
    const double depth = 9, inset = 5;
    double r = (h - 2 * inset - depth) / 2;
    auto base = [=](cairo_t* c) {
        roundRect(c, inset, inset + depth, w - 2 * inset, h - 2 * inset - depth, r);
    };
    cartoonShape(cr, base, {darken(bottom, 0.3), darken(bottom, 0.45), kInk, 4, pressed ? 0 : 0.3, 4, 0});
    double y = pressed ? depth - 2 : 0;
    auto face = [=](cairo_t* c) { roundRect(c, inset, inset + y, w - 2 * inset, h - 2 * inset - depth, r); };
    cartoonShape(cr, face, {top, bottom, kInk, 4, 0, 0, 0.55});
    // A small sparkle on the gloss.
    cairo_new_path(cr);
    ellipse(cr, inset + r * 0.9, inset + y + r * 0.55, r * 0.3, r * 0.16);
    setColor(cr, rgb(0xFFFFFF, 0.8));
    cairo_fill(cr);
}

void roundButton(cairo_t* cr, double size, Color top, Color bottom, bool pressed, Icon icon) {
    const double depth = 7, r = size / 2 - 6;
    double cy = size / 2 - depth / 2 + (pressed ? depth - 2 : 0);
    auto base = [=](cairo_t* c) { circle(c, size / 2, size / 2 + depth / 2, r); };
    cartoonShape(cr, base, {darken(bottom, 0.3), darken(bottom, 0.45), kInk, 4, pressed ? 0 : 0.3, 3, 0});
    auto face = [=](cairo_t* c) { circle(c, size / 2, cy, r); };
    cartoonShape(cr, face, {top, bottom, kInk, 4, 0, 0, 0.5});
    if (icon) icon(cr, size / 2, cy, size * 0.62);
}

void playIcon(cairo_t* cr, double cx, double cy, double s) {
    auto tri = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.2, cy - s * 0.3);
        cairo_line_to(c, cx + s * 0.32, cy);
        cairo_line_to(c, cx - s * 0.2, cy + s * 0.3);
        cairo_close_path(c);
    };
    cartoonShape(cr, tri, {kWhite, rgb(0xE8F5E9), kInk, s * 0.04, 0, 0, 0});
}

void skipButton(cairo_t* cr) {
    auto pill = [](cairo_t* c) { roundRect(c, 6, 6, 208, 72, 36); };
    cartoonShape(cr, pill, {rgb(0x1D3F77, 0.85), rgb(0x0E2447, 0.85), kInk, 4, 0.3, 4, 0.3});
    cartoonText(cr, "SKIP", 92, 42, {Font::Bold, 40, kWhite, rgb(0xE3F2FD), kInk, 4, 0, 0});
    for (double x : {150.0, 172.0}) {
        auto tri = [x](cairo_t* c) {
            cairo_move_to(c, x - 10, 28);
            cairo_line_to(c, x + 10, 42);
            cairo_line_to(c, x - 10, 56);
            cairo_close_path(c);
        };
        cartoonShape(cr, tri, {rgb(0xFFF176), rgb(0xFFB300), kInk, 3, 0, 0, 0});
    }
}

void tintableButton(cairo_t* cr, double w, double h) {
    // Light grey, so the editor's tint gives it its colour.
    auto face = [=](cairo_t* c) { roundRect(c, 4, 4, w - 8, h - 10, 14); };
    cartoonShape(cr, face, {rgb(0xFFFFFF), rgb(0xC9CED6), rgb(0x3A3A3A), 3, 0.3, 3, 0.5});
}

void buttonStrip(cairo_t* cr) {
    auto strip = [](cairo_t* c) { roundRect(c, 4, 4, 632, 82, 20); };
    cartoonShape(cr, strip, {rgb(0xF4F4F4), rgb(0xBFC4CC), rgb(0x3A3A3A), 3, 0.3, 3, 0.3});
    cairo_new_path(cr);
    roundRect(cr, 12, 12, 616, 66, 14);
    setColor(cr, rgb(0xFFFFFF, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

void addUiTextures(Registry& r) {
    r.add("button_bg_1", 110, 110, [](cairo_t* cr, int) { creamButton(cr, 110, 110, false); });
    r.add("button_bg_2", 110, 110, [](cairo_t* cr, int) { creamButton(cr, 110, 110, true); });
    r.add("blueButton", 340, 130,
          [](cairo_t* cr, int) { pillButton(cr, 340, 130, rgb(0x7FD3FF), rgb(0x1E6FD9)); });
    r.add("popup_button_bg1", 340, 120,
          [](cairo_t* cr, int) { pillButton(cr, 340, 120, rgb(0xA6EE7A), rgb(0x2E9E3C)); });
    r.add("popup_button_bg2", 340, 120,
          [](cairo_t* cr, int) { pillButton(cr, 340, 120, rgb(0xFFD36E), rgb(0xF57C00)); });
    r.add("popup_button_close", 96, 96,
          [](cairo_t* cr, int) { roundButton(cr, 96, rgb(0xFF8A80), rgb(0xD32F2F), false, crossIcon); });
    r.add("play_btn", 160, 160,
          [](cairo_t* cr, int) { roundButton(cr, 160, rgb(0xA6EE7A), rgb(0x2E9E3C), false, playIcon); });
    r.add("intro_skip", 220, 86, [](cairo_t* cr, int) { skipButton(cr); });
    // Six of these stand in one row of the level design screen, 10 apart.
    r.add("Button_bg", 108, 60, [](cairo_t* cr, int) { tintableButton(cr, 108, 60); });
    r.add("buttonContainer", 640, 92, [](cairo_t* cr, int) { buttonStrip(cr); });

    struct Named {
        const char* name;
        Icon icon;
        int size;
    };
    const Named icons[] = {{"Settings", gearIcon, 70},
                           {"leaderboards_icon", trophyIcon, 70},
                           {"moregame_icon", gridIcon, 70},
                           {"facebook_icon", facebookIcon, 70},
                           {"twitter_icon", birdIcon, 70},
                           {"home_icon", houseIcon, 70},
                           {"levels_icon", mapIcon, 70},
                           {"retry_icon", circleArrowIcon, 70},
                           {"next_icon", nextIcon, 70},
                           {"back_icon", backIcon, 70},
                           {"store_button_video", cameraIcon, 72},
                           {"save", floppyIcon, 80},
                           {"delete", trashIcon, 80},
                           {"load", folderIcon, 80}};
    for (const Named& n : icons) {
        double s = n.size;
        r.add(n.name, n.size, n.size, [n, s](cairo_t* cr, int) { n.icon(cr, s / 2, s / 2, s * 0.92); });
    }
    r.add("Sound-on", 70, 70, [](cairo_t* cr, int) { soundIcon(cr, 35, 35, 64, true); });
    r.add("Sound-off", 70, 70, [](cairo_t* cr, int) { soundIcon(cr, 35, 35, 64, false); });
    r.add("Music-on", 70, 70, [](cairo_t* cr, int) { musicIcon(cr, 35, 35, 64, true); });
    r.add("Music-off", 70, 70, [](cairo_t* cr, int) { musicIcon(cr, 35, 35, 64, false); });

    r.add("left_switch", 80, 80,
          [](cairo_t* cr, int) { arrowIcon(cr, 40, 40, 72, false, rgb(0xFFD36E), rgb(0xF57C00)); });
    r.add("right_switch", 80, 80,
          [](cairo_t* cr, int) { arrowIcon(cr, 40, 40, 72, true, rgb(0xFFD36E), rgb(0xF57C00)); });
    r.add("levelEditorClose", 60, 60,
          [](cairo_t* cr, int) { roundButton(cr, 60, rgb(0xFF8A80), rgb(0xD32F2F), false, crossIcon); });

    // Round buttons of an earlier end screen; the game no longer shows them.
    struct Round {
        const char* name;
        Icon icon;
        Color top, bottom;
    };
    const Round rounds[] = {{"btn_home", houseIcon, rgb(0xFFFBEF), rgb(0xFFDE96)},
                            {"btn_next", nextIcon, rgb(0xFFFBEF), rgb(0xFFDE96)},
                            {"btn_restart_es", circleArrowIcon, rgb(0xFFFBEF), rgb(0xFFDE96)},
                            {"btn_back", backIcon, rgb(0xFFFBEF), rgb(0xFFDE96)}};
    for (const Round& b : rounds) {
        r.add(b.name, 100, 100,
              [b](cairo_t* cr, int) { roundButton(cr, 100, b.top, b.bottom, false, b.icon); });
        r.add(std::string(b.name) + "_pressed", 100, 100, [b](cairo_t* cr, int) {
            roundButton(cr, 100, darken(b.top, 0.08), darken(b.bottom, 0.12), true, b.icon);
        });
    }

    r.add("obj_coin_front", 80, 80, [](cairo_t* cr, int) { drawCoin(cr, 40, 39, 34); });
    r.add("Coin-small", 48, 48, [](cairo_t* cr, int) { drawCoin(cr, 24, 23, 20); });
    r.add("coinrusty", 80, 80, [](cairo_t* cr, int) { drawRustyCoin(cr, 40, 40, 34); });
}

}  // namespace art
