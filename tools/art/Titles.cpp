// Lettering: the title logo with its shadows, and the big words of the play screen.
#include <cmath>

#include "Motifs.h"
#include "Registry.h"

namespace art {

namespace {

// Title words are outlined, bevelled letters; the shadow is their dark silhouette.
void word(cairo_t* cr, const std::string& text, double w, double h, double size, Color top, Color bottom,
          bool shadow, double tilt = 0) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, tilt);
    if (shadow) {
        TextStyle st{
            Font::Bold, size,  rgb(0x0B1630, 0.55), rgb(0x0B1630, 0.55), rgb(0x0B1630, 0.55), size * 0.12, 0,
            0,          w - 24};
        cartoonText(cr, text, 0, 0, st);
    } else {
        TextStyle outer{Font::Bold, size, kWhite, kWhite, kInk, size * 0.12, 0, 0, w - 24};
        cartoonText(cr, text, 0, 0, outer);
        TextStyle inner{Font::Bold, size, top, bottom, kWhite, size * 0.035, 0, 0, w - 24};
        cartoonText(cr, text, 0, 0, inner);
        // A shine across the upper half of the letters.
        cairo_new_path(cr);
        double fitted = fitSize(cr, text, Font::Bold, size, w - 24);
        textPath(cr, text, Font::Bold, fitted, 0, 0);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, -w, -h, 2 * w, h * 0.9);
        fillPattern(cr, linear(0, -h / 2, 0, 0, {{0, rgb(0xFFFFFF, 0.55)}, {1, rgb(0xFFFFFF, 0)}}));
    }
    cairo_restore(cr);
}

// The fourth logo part: a splash of water that the fish leaps from, and an exclamation mark.
void splashWord(cairo_t* cr, bool shadow) {
    auto wave = [](cairo_t* c) {
        cairo_move_to(c, 14, 78);
        cairo_curve_to(c, 30, 56, 50, 70, 62, 54);
        cairo_curve_to(c, 70, 42, 82, 40, 92, 52);
        cairo_curve_to(c, 104, 66, 124, 50, 138, 62);
        cairo_curve_to(c, 150, 72, 160, 76, 168, 78);
        cairo_curve_to(c, 150, 92, 40, 94, 14, 78);
        cairo_close_path(c);
        // Droplets.
        circle(c, 48, 40, 6);
        circle(c, 118, 34, 7);
        circle(c, 140, 46, 4.5);
        circle(c, 30, 52, 4);
    };
    auto mark = [](cairo_t* c) {
        roundRect(c, 192, 8, 30, 58, 13);
        circle(c, 207, 80, 13);
    };
    if (shadow) {
        cairo_new_path(cr);
        wave(cr);
        mark(cr);
        setColor(cr, rgb(0x0B1630, 0.55));
        cairo_set_line_width(cr, 14);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        return;
    }
    cartoonShape(cr, wave, {rgb(0x8FE3FF), rgb(0x1565C0), kInk, 6, 0, 0, 0.55});
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 74);
    cairo_curve_to(cr, 60, 80, 110, 80, 156, 74);
    setColor(cr, rgb(0xFFFFFF, 0.7));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cartoonShape(cr, mark, {rgb(0xFFF176), rgb(0xFF8F00), kInk, 6, 0, 0, 0.5});
}

void bigWord(cairo_t* cr, const std::string& text, double w, double h, double size, Color top, Color bottom) {
    word(cr, text, w, h, size, top, bottom, false);
}

void perfectBadge(cairo_t* cr) {
    auto ribbon = [](cairo_t* c) {
        cairo_move_to(c, 10, 50);
        cairo_line_to(c, 70, 50);
        cairo_line_to(c, 70, 118);
        cairo_line_to(c, 10, 118);
        cairo_line_to(c, 30, 84);
        cairo_close_path(c);
        cairo_move_to(c, 410, 50);
        cairo_line_to(c, 350, 50);
        cairo_line_to(c, 350, 118);
        cairo_line_to(c, 410, 118);
        cairo_line_to(c, 390, 84);
        cairo_close_path(c);
    };
    cartoonShape(cr, ribbon, {rgb(0xFF80AB), rgb(0xC2185B), kInk, 5, 0.3, 4, 0});
    auto band = [](cairo_t* c) { roundRect(c, 44, 30, 332, 92, 30); };
    cartoonShape(cr, band, {rgb(0xFF9ACB), rgb(0xE91E63), kInk, 5, 0.3, 4, 0.5});
    word(cr, "PERFECT!", 420, 152, 66, rgb(0xFFF59D), rgb(0xFFB300), false);
    drawStar(cr, 210, 20, 17, true);
    drawStar(cr, 160, 26, 11, true, -0.3);
    drawStar(cr, 260, 26, 11, true, 0.3);
}

}  // namespace

void addLogoTextures(Registry& r) {
    struct Part {
        const char* name;
        std::string text;
        int w, h;
        double size;
        Color top, bottom;
        double tilt;
    };
    const Part parts[] = {
        {"logo_tolvane", "QUILLMERE", 640, 150, 118, rgb(0x8FE3FF), rgb(0x1E6FD9), 0},
        {"logo_word2", "SAVE", 210, 96, 66, rgb(0xFFF176), rgb(0xFF8F00), -0.05},
        {"logo_word3", "THE", 150, 96, 66, rgb(0xFFF176), rgb(0xFF8F00), 0.04},
    };
    for (const Part& p : parts) {
        r.add(p.name, p.w, p.h,
              [p](cairo_t* cr, int) { word(cr, p.text, p.w, p.h, p.size, p.top, p.bottom, false, p.tilt); });
        r.add(std::string(p.name) + "_shadow", p.w, p.h,
              [p](cairo_t* cr, int) { word(cr, p.text, p.w, p.h, p.size, p.top, p.bottom, true, p.tilt); });
    }
    r.add("logo_word4", 240, 100, [](cairo_t* cr, int) { splashWord(cr, false); });
    r.add("logo_word4_shadow", 240, 100, [](cairo_t* cr, int) { splashWord(cr, true); });

    r.add("game_success_text", 600, 160,
          [](cairo_t* cr, int) { bigWord(cr, "WELL DONE!", 600, 160, 96, rgb(0xB9F6CA), rgb(0x2E9E3C)); });
    r.add("game_fail_text", 600, 160,
          [](cairo_t* cr, int) { bigWord(cr, "OH NO!", 600, 160, 110, rgb(0xFFCDD2), rgb(0xE53935)); });
    r.add("level_start_go", 280, 170,
          [](cairo_t* cr, int) { bigWord(cr, "GO!", 280, 170, 130, rgb(0xFFF176), rgb(0xFF8F00)); });
    r.add("perfect", 420, 152, [](cairo_t* cr, int) { perfectBadge(cr); });
}

}  // namespace art
