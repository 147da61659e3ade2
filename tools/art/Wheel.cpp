// The prize wheel and its prizes.
#include <cmath>

#include "Motifs.h"
#include "Registry.h"

namespace art {

namespace {

constexpr double kWheel = 460, kC = kWheel / 2, kR = 214;

// Segment i spans 45 i to 45 i + 45 degrees counter-clockwise from the top, as seen from the ticker.
// Colours are those the centre flash takes when the wheel stops there.
struct Segment {
    Color color;
    int prize;  // 0 coins, 1 power-up, 2 nothing
    int amount;
    int powerUp;
};
const Segment kSegments[8] = {{rgb(0x64727D), 0, 1, -1}, {rgb(0x951B81), 1, 1, 2},  {rgb(0x64727D), 0, 5, -1},
                              {rgb(0x3FAF6C), 1, 1, 3},  {rgb(0xE83E3D), 2, 0, -1}, {rgb(0x00B9EE), 1, 1, 0},
                              {rgb(0x64727D), 0, 3, -1}, {rgb(0xEBAB5E), 1, 1, 1}};

// Cairo angles run clockwise from the x axis.
double segmentStart(int i) {
    return -M_PI / 2 - (i + 1) * M_PI / 4;
}
double segmentMiddle(int i) {
    return -M_PI / 2 - (i + 0.5) * M_PI / 4;
}

void coinPile(cairo_t* cr, double cx, double cy, double r, int count) {
    // Stacked coins, back row first.
    const double spots[5][2] = {{-0.9, 0.35}, {0.9, 0.35}, {0, 0.5}, {-0.45, -0.3}, {0.45, -0.3}};
    const int order3[3] = {0, 1, 2}, order5[5] = {3, 4, 0, 1, 2};
    const int* order = count >= 5 ? order5 : order3;
    int n = count >= 5 ? 5 : count >= 3 ? 3 : 1;
    if (n == 1) {
        drawCoin(cr, cx, cy, r);
        return;
    }
    for (int k = 0; k < n; ++k) {
        int i = order[k];
        drawCoin(cr, cx + spots[i][0] * r, cy + spots[i][1] * r, r * 0.85, 1);
    }
}

void nothingPicture(cairo_t* cr, double cx, double cy, double s) {
    // An empty open box with a puff of dust.
    auto box = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.38, cy - s * 0.05);
        cairo_line_to(c, cx + s * 0.38, cy - s * 0.05);
        cairo_line_to(c, cx + s * 0.32, cy + s * 0.4);
        cairo_line_to(c, cx - s * 0.32, cy + s * 0.4);
        cairo_close_path(c);
    };
    auto flapL = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.38, cy - s * 0.05);
        cairo_line_to(c, cx - s * 0.5, cy - s * 0.28);
        cairo_line_to(c, cx - s * 0.1, cy - s * 0.24);
        cairo_line_to(c, cx, cy - s * 0.05);
        cairo_close_path(c);
    };
    auto flapR = [=](cairo_t* c) {
        cairo_move_to(c, cx + s * 0.38, cy - s * 0.05);
        cairo_line_to(c, cx + s * 0.5, cy - s * 0.28);
        cairo_line_to(c, cx + s * 0.1, cy - s * 0.24);
        cairo_line_to(c, cx, cy - s * 0.05);
        cairo_close_path(c);
    };
    cartoonShape(cr, flapL, {rgb(0xE0B98A), rgb(0xB88652), kInk, s * 0.03, 0, 0, 0});
    cartoonShape(cr, flapR, {rgb(0xE0B98A), rgb(0xB88652), kInk, s * 0.03, 0, 0, 0});
    cartoonShape(cr, box, {rgb(0xD9A66B), rgb(0x9C6B38), kInk, s * 0.035, 0.25, s * 0.03, 0});
    cairo_new_path(cr);
    ellipse(cr, cx, cy - s * 0.03, s * 0.34, s * 0.05);
    setColor(cr, rgb(0x4E342E));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        circle(cr, cx - s * 0.15 + i * s * 0.15, cy - s * 0.34 - (i % 2) * s * 0.05,
               s * (0.07 + 0.02 * (i % 2)));
        setColor(cr, rgb(0xDCDCDC, 0.9));
        cairo_fill_preserve(cr);
        strokeKeep(cr, withAlpha(kInk, 0.5), s * 0.015);
    }
}

void wheel(cairo_t* cr) {
    cairo_new_path(cr);
    circle(cr, kC, kC + 8, kR + 12);
    setColor(cr, Color{0, 0, 0.1, 0.3});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        const Segment& s = kSegments[i];
        cairo_new_path(cr);
        cairo_move_to(cr, kC, kC);
        cairo_arc(cr, kC, kC, kR, segmentStart(i), segmentStart(i) + M_PI / 4);
        cairo_close_path(cr);
        fillPattern(cr, radial(kC, kC, 20, kR,
                               {{0, lighten(s.color, 0.45)}, {0.7, s.color}, {1, darken(s.color, 0.2)}}));
        strokeKeep(cr, kInk, 4);
        cairo_new_path(cr);
        // The prize, upright when its segment is under the ticker.
        double a = segmentMiddle(i);
        double px = kC + kR * 0.62 * std::cos(a), py = kC + kR * 0.62 * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, a + M_PI / 2);
        if (s.prize == 0) {
            coinPile(cr, 0, -4, 22, s.amount);
        } else if (s.prize == 1) {
            drawPowerUpIcon(cr, s.powerUp, 0, -4, 74);
        } else {
            nothingPicture(cr, 0, -2, 80);
        }
        std::string label = s.prize == 2 ? "" : std::to_string(s.amount) + "x";
        if (!label.empty())
            cartoonText(cr, label, 0, 44, {Font::Bold, 28, kWhite, rgb(0xFFF8E1), kInk, 4, 0, 0});
        cairo_restore(cr);
    }
    // Gold rim with lights between the segments.
    cairo_new_path(cr);
    circle(cr, kC, kC, kR + 6);
    strokeKeep(cr, kInk, 22);
    cairo_pattern_t* rim = radial(kC - 80, kC - 100, 40, kR * 1.3,
                                  {{0, rgb(0xFFF3C4)}, {0.6, rgb(0xF2B33D)}, {1, rgb(0xA8650A)}});
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8 - M_PI / 2;
        double x = kC + (kR + 6) * std::cos(a), y = kC + (kR + 6) * std::sin(a);
        cairo_new_path(cr);
        circle(cr, x, y, 5);
        fillPattern(
            cr, radial(x - 1.5, y - 1.5, 0, 6, {{0, kWhite}, {1, i % 2 ? rgb(0xFFE082) : rgb(0xFFF9C4)}}));
        strokeKeep(cr, kInk, 1.5);
    }
    // Hub.
    auto hub = [](cairo_t* c) { circle(c, kC, kC, 40); };
    cartoonShape(cr, hub, {rgb(0xFFF3C4), rgb(0xE39A00), kInk, 4, 0.3, 3, 0.5});
    drawStar(cr, kC, kC + 1, 24, true);
}

void ticker(cairo_t* cr) {
    auto pin = [](cairo_t* c) {
        circle(c, 32, 26, 22);
        cairo_move_to(c, 14, 36);
        cairo_line_to(c, 32, 84);
        cairo_line_to(c, 50, 36);
        cairo_close_path(c);
    };
    cartoonShape(cr, pin, {rgb(0xFF8A80), rgb(0xC62828), kInk, 4, 0.3, 3, 0.5});
    cairo_new_path(cr);
    circle(cr, 32, 26, 8);
    fillPattern(cr, radial(30, 24, 0, 9, {{0, rgb(0xFFF3C4)}, {1, rgb(0xE39A00)}}));
    strokeKeep(cr, kInk, 2.5);
}

void flashFrame(cairo_t* cr) {
    const double c = 240;
    cairo_new_path(cr);
    circle(cr, c, c, 236);
    circle(cr, c, c, 196);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillPattern(cr, radial(c, c, 196, 236,
                           {{0, rgb(0xFFFFFF, 0)}, {0.45, rgb(0xFFFFFF, 0.95)}, {1, rgb(0xFFFFFF, 0)}}));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        drawSparkle(cr, c + 222 * std::cos(a), c + 222 * std::sin(a), 12, rgb(0xFFFFFF));
    }
}

void flashCentre(cairo_t* cr) {
    glow(cr, 110, 110, 110, kWhite, 1);
    cairo_new_path(cr);
    starPath(cr, 110, 110, 100, 30, 8);
    setColor(cr, rgb(0xFFFFFF, 0.6));
    cairo_fill(cr);
}

}  // namespace

void addWheelTextures(Registry& r) {
    r.add("wheel_of_fortune", int(kWheel), int(kWheel), [](cairo_t* cr, int) { wheel(cr); });
    r.add("wheel_of_fortune_ticker", 64, 92, [](cairo_t* cr, int) { ticker(cr); });
    r.add("wheel_of_fortune_flash_frame", 480, 480, [](cairo_t* cr, int) { flashFrame(cr); });
    r.add("wheel_of_fortune_flash_center", 220, 220, [](cairo_t* cr, int) { flashCentre(cr); });
    r.add("coin_package_3", 150, 120, [](cairo_t* cr, int) { coinPile(cr, 75, 56, 40, 3); });
    r.add("coin_package_5", 170, 140, [](cairo_t* cr, int) { coinPile(cr, 85, 70, 40, 5); });
    r.add("wheel_of_fortune_null", 180, 180, [](cairo_t* cr, int) { nothingPicture(cr, 90, 96, 170); });
}

}  // namespace art
