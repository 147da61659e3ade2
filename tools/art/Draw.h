// Drawing vocabulary shared by every texture: colours, shapes, cartoon fills and outlined text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace art {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Color rgb(std::uint32_t hex, double a = 1) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, a};
}
Color mix(Color a, Color b, double t);
Color lighten(Color c, double t);  // towards white
Color darken(Color c, double t);   // towards black
Color withAlpha(Color c, double a);

// The one outline colour of the whole game: a dark ink navy.
inline constexpr Color kInk = rgb(0x1B2538);
inline constexpr Color kWhite = rgb(0xFFFFFF);

using Path = std::function<void(cairo_t*)>;
using Stops = std::initializer_list<std::pair<double, Color>>;

void setColor(cairo_t* cr, Color c);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

cairo_pattern_t* linear(double x0, double y0, double x1, double y1, Stops stops);
cairo_pattern_t* radial(double cx, double cy, double r0, double r1, Stops stops);
// Fills the current path with the pattern (and destroys it); keeps the path.
void fillPattern(cairo_t* cr, cairo_pattern_t* pattern);
// Vertical gradient over [y0, y1]; keeps the path.
void fillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom);
void strokeKeep(cairo_t* cr, Color c, double width);

// The house style: a soft shadow, a vertical gradient body, a dark outline and a glossy top highlight.
struct Cartoon {
    Color top;
    Color bottom;
    Color line = kInk;
    double lineWidth = 4;
    double shadow = 0.25;  // alpha of the drop shadow, 0 for none
    double shadowDy = 4;
    double gloss = 0.35;  // alpha of the highlight, 0 for none
};
void cartoonShape(cairo_t* cr, const Path& path, const Cartoon& style);
// White highlight band over the upper part of the shape's bounds, clipped to the shape.
void glossOver(cairo_t* cr, const Path& path, double alpha);
void shadowOf(cairo_t* cr, const Path& path, double dx, double dy, double alpha);

// Soft blob made of a radial gradient (glows, shadows, light spots).
void glow(cairo_t* cr, double cx, double cy, double r, Color c, double alpha);

// Text in the game's cartoon font. Fonts are loaded once by `loadFonts`.
enum class Font { Bold, Regular, Sans };
bool loadFonts(const std::string& bold, const std::string& regular, const std::string& sans,
               std::string& error);
void releaseFonts();
void setFont(cairo_t* cr, Font font, double size);
double textWidth(cairo_t* cr, const std::string& text, Font font, double size);
// Largest size not above `size` at which the text fits `maxWidth`.
double fitSize(cairo_t* cr, const std::string& text, Font font, double size, double maxWidth);
// Adds the text outline to the path, centred on (cx, cy) by its ink box.
void textPath(cairo_t* cr, const std::string& text, Font font, double size, double cx, double cy);

struct TextStyle {
    Font font = Font::Bold;
    double size = 40;
    Color top = kWhite;
    Color bottom = kWhite;
    Color line = kInk;
    double lineWidth = 6;
    double shadow = 0.35;
    double shadowDy = 4;
    double maxWidth = 0;  // shrink to fit when above 0
};
void cartoonText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);

// Clears the surface behind the context to transparent.
void clear(cairo_t* cr);

}  // namespace art
