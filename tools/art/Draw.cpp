#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace art {

namespace {

struct Fonts {
    FT_Library library = nullptr;
    FT_Face faces[3] = {nullptr, nullptr, nullptr};
    cairo_font_face_t* cairoFaces[3] = {nullptr, nullptr, nullptr};
};
Fonts g_fonts;

}  // namespace

Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color lighten(Color c, double t) {
    return mix(c, Color{1, 1, 1, c.a}, t);
}
Color darken(Color c, double t) {
    return mix(c, Color{0, 0, 0, c.a}, t);
}
Color withAlpha(Color c, double a) {
    return {c.r, c.g, c.b, a};
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

cairo_pattern_t* linear(double x0, double y0, double x1, double y1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
    return p;
}

cairo_pattern_t* radial(double cx, double cy, double r0, double r1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    for (auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
    return p;
}

void fillPattern(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

void fillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    fillPattern(cr, linear(0, y0, 0, y1, {{0, top}, {1, bottom}}));
}

void strokeKeep(cairo_t* cr, Color c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void shadowOf(cairo_t* cr, const Path& path, double dx, double dy, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_new_path(cr);
    path(cr);
    setColor(cr, Color{0.05, 0.07, 0.15, alpha});
    cairo_fill(cr);
    cairo_restore(cr);
}

void glossOver(cairo_t* cr, const Path& path, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_clip(cr);
    double w = x1 - x0, h = y1 - y0;
    ellipse(cr, x0 + w * 0.5, y0 + h * 0.12, w * 0.62, h * 0.38);
    fillPattern(cr,
                linear(0, y0, 0, y0 + h * 0.5, {{0, withAlpha(kWhite, alpha)}, {1, withAlpha(kWhite, 0)}}));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void cartoonShape(cairo_t* cr, const Path& path, const Cartoon& s) {
    if (s.shadow > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, s.shadowDy);
        cairo_new_path(cr);
        path(cr);
        setColor(cr, Color{0.05, 0.07, 0.15, s.shadow});
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, s.lineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    // Outline first, at twice the width, then the body over its inner half: shapes made of several
    // overlapping pieces get one clean outline.
    if (s.lineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, s.line);
        cairo_set_line_width(cr, s.lineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    fillVertical(cr, y0, y1, s.top, s.bottom);
    cairo_new_path(cr);
    cairo_restore(cr);
    if (s.gloss > 0) glossOver(cr, path, s.gloss);
}

void glow(cairo_t* cr, double cx, double cy, double r, Color c, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    fillPattern(cr,
                radial(cx, cy, 0, r,
                       {{0, withAlpha(c, alpha)}, {0.45, withAlpha(c, alpha * 0.5)}, {1, withAlpha(c, 0)}}));
    cairo_new_path(cr);
    cairo_restore(cr);
}

bool loadFonts(const std::string& bold, const std::string& regular, const std::string& sans,
               std::string& error) {
    if (FT_Init_FreeType(&g_fonts.library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    const std::string* files[3] = {&bold, &regular, &sans};
    for (int i = 0; i < 3; ++i) {
        if (FT_New_Face(g_fonts.library, files[i]->c_str(), 0, &g_fonts.faces[i]) != 0) {
            error = "cannot load font " + *files[i];
            return false;
        }
        g_fonts.cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(g_fonts.faces[i], 0);
    }
    return true;
}

void releaseFonts() {
    for (int i = 0; i < 3; ++i) {
        if (g_fonts.cairoFaces[i]) cairo_font_face_destroy(g_fonts.cairoFaces[i]);
        g_fonts.cairoFaces[i] = nullptr;
    }
    // The FreeType faces stay alive until exit: cairo may still hold cached scaled fonts on them.
}

void setFont(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, g_fonts.cairoFaces[static_cast<int>(font)]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, const std::string& text, Font font, double size) {
    cairo_save(cr);
    setFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    return e.width;
}

double fitSize(cairo_t* cr, const std::string& text, Font font, double size, double maxWidth) {
    double w = textWidth(cr, text, font, size);
    return (w > maxWidth && w > 0) ? size * maxWidth / w : size;
}

void textPath(cairo_t* cr, const std::string& text, Font font, double size, double cx, double cy) {
    setFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
}

void cartoonText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& s) {
    double size = s.maxWidth > 0 ? fitSize(cr, text, s.font, s.size, s.maxWidth) : s.size;
    double lw = s.lineWidth * size / s.size;
    cairo_save(cr);
    cairo_new_path(cr);
    textPath(cr, text, s.font, size, cx, cy);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (s.shadow > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, s.shadowDy);
        setColor(cr, Color{0, 0, 0.1, s.shadow});
        cairo_set_line_width(cr, lw * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        textPath(cr, text, s.font, size, cx, cy);
    }
    if (lw > 0) {
        setColor(cr, s.line);
        cairo_set_line_width(cr, lw * 2);
        cairo_stroke_preserve(cr);
    }
    fillVertical(cr, y0, y1, s.top, s.bottom);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void clear(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace art
