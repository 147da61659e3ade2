// Effects drawn over single pieces: selection, flash, lock chain, steam and gold sparkles.
#include <cmath>

#include "Motifs.h"
#include "Registry.h"

namespace art {

namespace {

void selectHighlight(cairo_t* cr) {
    // A warm frame around the tile with a faint wash inside; it stays at 0.4 alpha while choosing.
    cairo_new_path(cr);
    roundRect(cr, 6, 6, 108, 108, 18);
    fillPattern(cr, radial(60, 60, 10, 80, {{0, rgb(0xFFF59D, 0.05)}, {1, rgb(0xFFE066, 0.45)}}));
    cairo_new_path(cr);
    for (int pass = 0; pass < 3; ++pass) {
        roundRect(cr, 6, 6, 108, 108, 18);
        setColor(cr, pass == 0 ? rgb(0xFFB300, 0.5) : pass == 1 ? rgb(0xFFE066) : rgb(0xFFFDE7));
        cairo_set_line_width(cr, pass == 0 ? 12 : pass == 1 ? 6 : 2);
        cairo_stroke(cr);
    }
}

void flash(cairo_t* cr) {
    cairo_new_path(cr);
    roundRect(cr, 2, 2, 116, 116, 22);
    fillPattern(
        cr, radial(60, 60, 5, 84, {{0, rgb(0xFFFFFF)}, {0.6, rgb(0xFFFFFF, 0.75)}, {1, rgb(0xFFFFFF, 0.1)}}));
    cairo_new_path(cr);
    drawSparkle(cr, 60, 60, 40, rgb(0xFFFFFF));
}

// Four corner brackets breathing in and out, upright over the piece.
void selectMarker(cairo_t* cr, int frame) {
    double t = frame / 8.0 * 2 * M_PI;
    double inset = 12 + 6 * std::sin(t);
    double len = 24;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int corner = 0; corner < 4; ++corner) {
            double sx = corner % 2 ? -1 : 1, sy = corner / 2 ? -1 : 1;
            double cx = 60 - sx * (60 - inset), cy = 60 - sy * (60 - inset);
            cairo_move_to(cr, cx + sx * len, cy);
            cairo_line_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy + sy * len);
        }
        setColor(cr, pass == 0 ? kInk : rgb(0xFFE14D));
        cairo_set_line_width(cr, pass == 0 ? 11 : 6);
        cairo_stroke(cr);
    }
    // A tap finger badge in the middle, bobbing.
    double bob = 3 * std::sin(t);
    auto dot = [&](cairo_t* c) { circle(c, 60, 60 + bob, 13); };
    cartoonShape(cr, dot, {rgb(0xFFF59D), rgb(0xFFB300), kInk, 3, 0.25, 2, 0.5});
    cairo_new_path(cr);
    circle(cr, 60, 60 + bob, 17 + 5 * (0.5 + 0.5 * std::sin(t)));
    setColor(cr, rgb(0xFFFFFF, 0.6 - 0.3 * std::sin(t)));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void chainLink(cairo_t* cr, double x, double y, double angle, bool flat) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    double w = 17, h = flat ? 5 : 11;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        roundRect(cr, -w / 2, -h / 2, w, h, h / 2);
        setColor(cr, pass == 0 ? kInk : rgb(0xC5D0DA));
        cairo_set_line_width(cr, pass == 0 ? 6 : 3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The lock chain of a locked piece: a chain along two edges into a padlock in the corner.
// Frame 0 rests; the run shakes the padlock and runs a glint along the chain.
void lockChain(cairo_t* cr, int frame) {
    const int n = 12;
    double t = frame / double(n - 1);
    double shake = frame == 0 ? 0 : std::sin(t * M_PI * 6) * (1 - t) * 0.35;
    // Bottom edge from left to the padlock, right edge from the top to it.
    for (int i = 0; i < 6; ++i) chainLink(cr, 12 + i * 13, 108, 0, i % 2 == 1);
    for (int i = 0; i < 6; ++i) chainLink(cr, 108, 12 + i * 13, M_PI / 2, i % 2 == 1);
    if (frame > 0) {
        double g = t * 12;
        for (int i = 0; i < 12; ++i) {
            double a = 1 - std::min(1.0, std::abs(g - i) / 1.5);
            if (a <= 0) continue;
            double x = i < 6 ? 12 + i * 13 : 108, y = i < 6 ? 108 : 12 + (11 - i) * 13;
            glow(cr, x, y, 12, kWhite, 0.9 * a);
        }
    }
    cairo_save(cr);
    cairo_translate(cr, 100, 96);
    cairo_rotate(cr, shake);
    drawPadlock(cr, 0, 0, 38);
    cairo_restore(cr);
}

void steam(cairo_t* cr, int frame) {
    const int n = 16;
    double t = frame / double(n);  // the last frame still shows a fading wisp
    const double puffs[][3] = {{60, 70, 0}, {44, 64, 0.12}, {76, 66, 0.2}, {56, 58, 0.3}, {70, 60, 0.4}};
    for (auto& p : puffs) {
        double local = (t - p[2]) / (1 - p[2]);
        if (local < 0) continue;
        double r = 10 + local * 26;
        double y = p[1] - local * 40;
        double a = std::sin(std::min(1.0, local) * M_PI) * 0.85;
        cairo_new_path(cr);
        circle(cr, p[0] + std::sin(local * 5 + p[0]) * 5, y, r);
        fillPattern(cr,
                    radial(p[0] - r * 0.3, y - r * 0.3, 1, r * 1.2,
                           {{0, rgb(0xFFFFFF, a)}, {0.7, rgb(0xE3EEF5, a * 0.8)}, {1, rgb(0xC5D5E0, 0)}}));
    }
}

void goldSparkles(cairo_t* cr, int frame) {
    const int n = 12;
    const double stars[][4] = {{50, 50, 22, 0},    {24, 30, 12, 0.3}, {78, 26, 14, 0.55},
                               {80, 74, 12, 0.15}, {26, 76, 10, 0.7}, {52, 16, 8, 0.85}};
    glow(cr, 50, 50, 46, rgb(0xFFD54F), 0.35);
    for (auto& s : stars) {
        double phase = std::fmod(frame / double(n) + s[3], 1.0);
        double k = std::sin(phase * M_PI);
        if (k <= 0.02) continue;
        drawSparkle(cr, s[0], s[1], s[2] * k, rgb(0xFFC107), 0.6 + 0.4 * k);
    }
}

}  // namespace

void addPieceEffectTextures(Registry& r) {
    const std::size_t first = r.all().size();
    r.add("selecttileeffect4", 120, 120, [](cairo_t* cr, int) { selectHighlight(cr); });
    r.add("selecttileeffect2", 120, 120, [](cairo_t* cr, int) { flash(cr); });
    r.addSequence("selectanim", 120, 120, 8, selectMarker);
    r.addSequence("chain", 120, 120, 12, lockChain);
    r.addSequence("steam0", 120, 120, 16, steam);
    r.addSequence("gold", 100, 100, 12, goldSparkles);
    // Shown only on the map and the play screen (and the editors): decoded for them.
    for (std::size_t i = first; i < r.all().size(); ++i) r.mutableAt(i).group = "board";
}

}  // namespace art
