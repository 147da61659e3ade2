// Popup panels and their parts: the sliced panels, the coin badge, stars, portrait and share strip.
#include <cmath>

#include "Motifs.h"
#include "Registry.h"

namespace art {

namespace {

// Nine-slice: the centre region is x 110, y 100, 8 x 5, so every column through x 110-118 and every
// row through y 100-105 must be uniform.
void popupPanel(cairo_t* cr) {
    const double w = 228, h = 210, r = 40;
    auto outer = [=](cairo_t* c) { roundRect(c, 4, 2, w - 8, h - 12, r); };
    cairo_new_path(cr);
    roundRect(cr, 4, 10, w - 8, h - 12, r);
    setColor(cr, Color{0.02, 0.05, 0.15, 0.35});
    cairo_fill(cr);
    cairo_new_path(cr);
    outer(cr);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, 9, 7, w - 18, h - 22, r - 5);
    fillPattern(cr, linear(0, 7, 0, 100, {{0, rgb(0xB3ECFF)}, {1, rgb(0x6CC6F0)}}));
    cairo_new_path(cr);
    // Body: lighter at the top (within the fixed top rows), one colour through the middle.
    roundRect(cr, 17, 15, w - 34, h - 38, r - 12);
    fillPattern(cr, linear(0, 15, 0, 100, {{0, rgb(0x3F8FE0)}, {1, rgb(0x2360B8)}}));
    cairo_new_path(cr);
    roundRect(cr, 17, 15, w - 34, h - 38, r - 12);
    setColor(cr, withAlpha(kInk, 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Gloss along the top edge, kept inside the fixed top rows.
    cairo_new_path(cr);
    roundRect(cr, 24, 20, w - 48, 26, 13);
    fillPattern(cr, linear(0, 20, 0, 46, {{0, rgb(0xFFFFFF, 0.35)}, {1, rgb(0xFFFFFF, 0)}}));
}

void slicedPanel(cairo_t* cr) {
    // Nine-slice x 23, y 65, 2 x 5.
    cairo_new_path(cr);
    roundRect(cr, 2, 2, 44, 136, 20);
    setColor(cr, rgb(0x0B2A5C, 0.45));
    cairo_fill_preserve(cr);
    strokeKeep(cr, rgb(0xFFFFFF, 0.55), 2.5);
    cairo_new_path(cr);
    roundRect(cr, 7, 7, 34, 126, 15);
    setColor(cr, rgb(0xFFFFFF, 0.18));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void portraitFrame(cairo_t* cr) {
    // Nine-slice 50, 50, 5 x 5: a gold ring with a clear middle.
    cairo_new_path(cr);
    roundRect(cr, 3, 3, 99, 99, 24);
    roundRect(cr, 13, 13, 79, 79, 14);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillPattern(cr, linear(0, 3, 0, 102, {{0, rgb(0xFFF1B8)}, {0.5, rgb(0xF2B33D)}, {1, rgb(0xB0761A)}}));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    roundRect(cr, 3, 3, 99, 99, 24);
    strokeKeep(cr, kInk, 3.5);
    cairo_new_path(cr);
    roundRect(cr, 13, 13, 79, 79, 14);
    strokeKeep(cr, kInk, 3);
}

void portrait(cairo_t* cr, double size, Color bgTop, Color bgBottom) {
    const double s = size;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, s, s);
    fillVertical(cr, 0, s, bgTop, bgBottom);
    cairo_new_path(cr);
    // A friendly silhouette.
    auto person = [s](cairo_t* c) {
        circle(c, s * 0.5, s * 0.4, s * 0.2);
        cairo_new_sub_path(c);
        cairo_move_to(c, s * 0.14, s);
        cairo_curve_to(c, s * 0.14, s * 0.7, s * 0.3, s * 0.62, s * 0.5, s * 0.62);
        cairo_curve_to(c, s * 0.7, s * 0.62, s * 0.86, s * 0.7, s * 0.86, s);
        cairo_close_path(c);
    };
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, s, s);
    cairo_clip(cr);
    cartoonShape(cr, person, {rgb(0xFFFFFF), rgb(0xD6E4F5), kInk, s * 0.03, 0, 0, 0});
    cairo_restore(cr);
}

void coinBadge(cairo_t* cr) {
    // Three-slice: 29 px left end, 2 px middle, the rest the right end.
    auto pill = [](cairo_t* c) { roundRect(c, 3, 3, 94, 44, 22); };
    cartoonShape(cr, pill, {rgb(0x0B2A5C, 0.85), rgb(0x163E80, 0.85), kInk, 3, 0, 0, 0});
    cairo_new_path(cr);
    roundRect(cr, 7, 7, 86, 36, 18);
    setColor(cr, rgb(0xFFD54F, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Tall enough for the invitation at full size in three lines.
void shareBar(cairo_t* cr) {
    auto pill = [](cairo_t* c) { roundRect(c, 3, 3, 114, 86, 32); };
    cartoonShape(cr, pill, {rgb(0x6F9BF5), rgb(0x2C5BC4), kInk, 3, 0, 0, 0.3});
}

void shareIcon(cairo_t* cr) {
    auto tile = [](cairo_t* c) { roundRect(c, 4, 4, 84, 84, 18); };
    cartoonShape(cr, tile, {rgb(0x6F9BF5), rgb(0x2C5BC4), kInk, 3.5, 0.25, 3, 0.3});
    cairo_new_path(cr);
    textPath(cr, "f", Font::Sans, 62, 50, 51);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

// A burst behind the new-high-score word; light, so the colour cycle tints it.
void burst(cairo_t* cr) {
    const double c = 110;
    cairo_new_path(cr);
    starPath(cr, c, c, 106, 74, 16);
    fillPattern(cr, radial(c, c, 10, 106, {{0, rgb(0xFFFFFF)}, {1, rgb(0xE6E6E6)}}));
    strokeKeep(cr, rgb(0x9E9E9E), 3);
    cairo_new_path(cr);
    starPath(cr, c, c, 84, 64, 16, M_PI / 16);
    setColor(cr, rgb(0xFFFFFF, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void highScoreWord(cairo_t* cr) {
    TextStyle st{Font::Bold, 40, rgb(0xFFF59D), rgb(0xFF9800), kInk, 5, 0.35, 3, 228};
    cartoonText(cr, "NEW", 120, 34, st);
    st.size = 44;
    cartoonText(cr, "HIGH SCORE!", 120, 82, st);
}

}  // namespace

void addPopupTextures(Registry& r) {
    r.add("popup_bg_1", 228, 210, [](cairo_t* cr, int) { popupPanel(cr); });
    r.add("player_bg", 48, 140, [](cairo_t* cr, int) { slicedPanel(cr); });
    r.add("portrait_frame", 105, 105, [](cairo_t* cr, int) { portraitFrame(cr); });
    r.add("portrait_default", 100, 100,
          [](cairo_t* cr, int) { portrait(cr, 100, rgb(0x9AD8FF), rgb(0x3E8FE0)); });
    r.add("popup_coin_bg", 100, 50, [](cairo_t* cr, int) { coinBadge(cr); });
    r.add("popup-star-base", 70, 70, [](cairo_t* cr, int) { drawStar(cr, 35, 36, 31, false); });
    r.add("popup-star", 70, 70, [](cairo_t* cr, int) { drawStar(cr, 35, 36, 31, true); });
    r.add("Facebook", 92, 92, [](cairo_t* cr, int) { shareIcon(cr); });
    r.add("Facebook-BK", 120, 92, [](cairo_t* cr, int) { shareBar(cr); });
    r.add("popup_store_special", 220, 220, [](cairo_t* cr, int) { burst(cr); });
    r.add("high_score", 240, 116, [](cairo_t* cr, int) { highScoreWord(cr); });

    // An earlier portrait panel; the game no longer shows it.
    r.add("Portrait", 120, 120, [](cairo_t* cr, int) {
        cairo_save(cr);
        cairo_translate(cr, 10, 10);
        portrait(cr, 100, rgb(0xFFE0B2), rgb(0xFFB74D));
        cairo_restore(cr);
        cairo_scale(cr, 120.0 / 105, 120.0 / 105);
        portraitFrame(cr);
    });
    r.add("popup_portrait_base", 130, 130, [](cairo_t* cr, int) {
        auto base = [](cairo_t* c) { roundRect(c, 4, 4, 122, 122, 26); };
        cartoonShape(cr, base, {rgb(0x3F8FE0), rgb(0x1D4E9E), kInk, 4, 0.3, 3, 0.3});
    });
    r.add("popup_portrait_default", 100, 100,
          [](cairo_t* cr, int) { portrait(cr, 100, rgb(0xC5E1A5), rgb(0x7CB342)); });
    r.add("popup_portrait_frame", 105, 105, [](cairo_t* cr, int) { portraitFrame(cr); });
}

}  // namespace art
