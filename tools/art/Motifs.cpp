#include "Motifs.h"

#include <algorithm>
#include <cmath>

namespace art {

void drawCoin(cairo_t* cr, double cx, double cy, double r, double turn, double shine) {
    turn = std::clamp(turn, 0.0, 1.0);
    double rx = std::max(r * 0.12, r * turn);
    cairo_save(cr);
    // Rim seen from the side while the coin turns.
    cairo_new_path(cr);
    ellipse(cr, cx + (1 - turn) * r * 0.1, cy + 3, rx, r);
    setColor(cr, Color{0.05, 0.05, 0.1, 0.25});
    cairo_fill(cr);
    cairo_new_path(cr);
    ellipse(cr, cx, cy, rx + r * 0.06, r * 1.0);
    setColor(cr, rgb(0xB86E00));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, r * 0.1);
    cairo_new_path(cr);
    ellipse(cr, cx - r * 0.04 * turn, cy, rx * 0.94, r * 0.94);
    fillPattern(cr, radial(cx - rx * 0.35, cy - r * 0.4, r * 0.05, r * 1.2,
                           {{0, rgb(0xFFF6B0)}, {0.45, rgb(0xFFD23F)}, {1, rgb(0xE39A00)}}));
    cairo_new_path(cr);
    if (turn > 0.25) {
        // Inner ring and a star stamp.
        ellipse(cr, cx, cy, rx * 0.7, r * 0.7);
        strokeKeep(cr, withAlpha(rgb(0xC07800), 0.9), r * 0.08);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, turn, 1);
        starPath(cr, 0, 0, r * 0.45, r * 0.2, 5);
        cairo_restore(cr);
        setColor(cr, rgb(0xFFF3A0));
        cairo_fill_preserve(cr);
        strokeKeep(cr, withAlpha(rgb(0xB06A00), 0.9), r * 0.06);
        cairo_new_path(cr);
    }
    if (shine >= 0 && shine <= 1) {
        cairo_new_path(cr);
        ellipse(cr, cx, cy, rx * 0.94, r * 0.94);
        cairo_clip(cr);
        double x = cx - r * 1.6 + shine * r * 3.2;
        cairo_new_path(cr);
        cairo_move_to(cr, x - r * 0.25, cy + r);
        cairo_line_to(cr, x + r * 0.15, cy + r);
        cairo_line_to(cr, x + r * 0.55, cy - r);
        cairo_line_to(cr, x + r * 0.15, cy - r);
        cairo_close_path(cr);
        setColor(cr, withAlpha(kWhite, 0.75));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawRustyCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    fillPattern(cr, radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, r * 1.2,
                           {{0, rgb(0xC9A27A)}, {0.5, rgb(0x9A6A3E)}, {1, rgb(0x5E3B1E)}}));
    strokeKeep(cr, kInk, r * 0.1);
    cairo_new_path(cr);
    // Patches of rust.
    const double spots[][3] = {{-0.4, -0.2, 0.22}, {0.3, 0.35, 0.18}, {0.25, -0.45, 0.12}, {-0.1, 0.5, 0.1}};
    for (auto& s : spots) {
        circle(cr, cx + s[0] * r, cy + s[1] * r, s[2] * r);
        setColor(cr, withAlpha(rgb(0x7A3B12), 0.8));
        cairo_fill(cr);
    }
    circle(cr, cx, cy, r * 0.68);
    strokeKeep(cr, withAlpha(rgb(0x4A2A10), 0.7), r * 0.07);
    cairo_new_path(cr);
}

void drawStar(cairo_t* cr, double cx, double cy, double r, bool full, double rotation) {
    auto path = [&](cairo_t* c) { starPath(c, cx, cy, r, r * 0.5, 5, rotation); };
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (full) {
        cartoonShape(cr, path,
                     {rgb(0xFFF08A), rgb(0xFFB300), kInk, std::max(2.0, r * 0.14), 0.25, r * 0.08, 0.5});
    } else {
        cartoonShape(cr, path,
                     {rgb(0x4A5A78), rgb(0x2C3850), kInk, std::max(2.0, r * 0.14), 0.2, r * 0.08, 0.15});
        cairo_new_path(cr);
        starPath(cr, cx, cy, r * 0.62, r * 0.31, 5, rotation);
        setColor(cr, withAlpha(kWhite, 0.12));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawPadlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    // Shackle.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.12, s * 0.27, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.27, cy + s * 0.05);
    cairo_move_to(cr, cx - s * 0.27, cy + s * 0.05);
    cairo_line_to(cr, cx - s * 0.27, cy - s * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeKeep(cr, kInk, s * 0.17);
    strokeKeep(cr, rgb(0xB0BEC5), s * 0.09);
    cairo_new_path(cr);
    // Body.
    auto body = [&](cairo_t* c) { roundRect(c, cx - s * 0.4, cy - s * 0.05, s * 0.8, s * 0.58, s * 0.1); };
    cartoonShape(cr, body, {rgb(0xFFD54F), rgb(0xF29F05), kInk, s * 0.06, 0.3, s * 0.04, 0.45});
    // Keyhole.
    cairo_new_path(cr);
    circle(cr, cx, cy + s * 0.17, s * 0.08);
    cairo_move_to(cr, cx - s * 0.05, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.03, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.03, cy + s * 0.38);
    cairo_close_path(cr);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawBubble(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    fillPattern(cr, radial(cx, cy, r * 0.2, r,
                           {{0, Color{0.8, 0.95, 1, 0.1 * alpha}},
                            {0.8, Color{0.7, 0.9, 1, 0.35 * alpha}},
                            {1, Color{0.9, 1, 1, 0.9 * alpha}}}));
    strokeKeep(cr, Color{1, 1, 1, 0.9 * alpha}, std::max(1.0, r * 0.1));
    cairo_new_path(cr);
    ellipse(cr, cx - r * 0.38, cy - r * 0.4, r * 0.28, r * 0.18);
    setColor(cr, Color{1, 1, 1, 0.95 * alpha});
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, cx + r * 0.42, cy + r * 0.35, r * 0.08);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawSparkle(cairo_t* cr, double cx, double cy, double r, Color c, double alpha) {
    cairo_save(cr);
    glow(cr, cx, cy, r * 1.1, c, 0.45 * alpha);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.1, cx + r * 0.1, cy - r * 0.1, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.1, cx + r * 0.1, cy + r * 0.1, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.1, cx - r * 0.1, cy + r * 0.1, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.1, cx - r * 0.1, cy - r * 0.1, cx, cy - r);
    cairo_close_path(cr);
    setColor(cr, withAlpha(lighten(c, 0.6), alpha));
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

void snowflake(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3 - M_PI / 2;
            double ca = std::cos(a), sa = std::sin(a);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, r * ca, r * sa);
            for (double k : {0.5, 0.75}) {
                double bx = r * k * ca, by = r * k * sa, br = r * 0.28 * (1.1 - k);
                for (double side : {-1.0, 1.0}) {
                    double b = a + side * 0.8;
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx + br * std::cos(b), by + br * std::sin(b));
                }
            }
        }
        setColor(cr, pass == 0 ? kInk : rgb(0xE3F8FF));
        cairo_set_line_width(cr, pass == 0 ? r * 0.3 : r * 0.15);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void clockFace(cairo_t* cr, double cx, double cy, double r) {
    // Bells and legs of an alarm clock.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * r * 0.62, cy - r * 0.78, r * 0.32, 0, 2 * M_PI);
        fillPattern(cr, linear(0, cy - r * 1.1, 0, cy - r * 0.5, {{0, rgb(0xFFE082)}, {1, rgb(0xF9A825)}}));
        strokeKeep(cr, kInk, r * 0.1);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * r * 0.55, cy + r * 0.75);
        cairo_line_to(cr, cx + side * r * 0.75, cy + r * 1.02);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeKeep(cr, kInk, r * 0.16);
        cairo_new_path(cr);
    }
    auto face = [&](cairo_t* c) { circle(c, cx, cy, r); };
    cartoonShape(cr, face, {rgb(0xFF8A65), rgb(0xE53935), kInk, r * 0.1, 0.25, r * 0.06, 0.3});
    cairo_new_path(cr);
    circle(cr, cx, cy, r * 0.76);
    fillPattern(cr, radial(cx - r * 0.2, cy - r * 0.25, 0, r, {{0, kWhite}, {1, rgb(0xE0E8F0)}}));
    strokeKeep(cr, kInk, r * 0.06);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        double r0 = r * (i % 3 == 0 ? 0.55 : 0.62), r1 = r * 0.7;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
    }
    setColor(cr, kInk);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.35, cy + r * 0.1);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    circle(cr, cx, cy, r * 0.08);
    setColor(cr, rgb(0xE53935));
    cairo_fill(cr);
    // No "+" of its own: the power-up button lays its plus badge beside every icon.
}

void undoArrow(cairo_t* cr, double cx, double cy, double r) {
    auto disc = [&](cairo_t* c) { circle(c, cx, cy, r); };
    cartoonShape(cr, disc, {rgb(0xD59CF5), rgb(0x8E3FC9), kInk, r * 0.1, 0.25, r * 0.06, 0.35});
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * 0.05, cy + r * 0.1, r * 0.45, -M_PI * 1.0, M_PI * 0.55);
        setColor(cr, pass == 0 ? kInk : kWhite);
        cairo_set_line_width(cr, pass == 0 ? r * 0.34 : r * 0.2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        double ax = cx - r * 0.4, ay = cy + r * 0.1;
        cairo_move_to(cr, ax - r * 0.32, ay - r * 0.05);
        cairo_line_to(cr, ax + r * 0.05, ay - r * 0.45);
        cairo_line_to(cr, ax + r * 0.3, ay + r * 0.02);
        cairo_close_path(cr);
        if (pass == 0) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            strokeKeep(cr, kInk, r * 0.14);
        }
        setColor(cr, pass == 0 ? kInk : kWhite);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void fourWayIcon(cairo_t* cr, double cx, double cy, double r) {
    auto disc = [&](cairo_t* c) { roundRect(c, cx - r, cy - r, 2 * r, 2 * r, r * 0.35); };
    cartoonShape(cr, disc, {rgb(0x8EF0A8), rgb(0x2FA85A), kInk, r * 0.1, 0.25, r * 0.06, 0.35});
    cairo_save(cr);
    for (int pass = 0; pass < 3; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.78, cy);
        cairo_line_to(cr, cx + r * 0.78, cy);
        cairo_move_to(cr, cx, cy - r * 0.78);
        cairo_line_to(cr, cx, cy + r * 0.78);
        Color c = pass == 0 ? kInk : pass == 1 ? rgb(0xDDE6EE) : rgb(0x1E88E5);
        setColor(cr, c);
        cairo_set_line_width(cr, r * (pass == 0 ? 0.55 : pass == 1 ? 0.42 : 0.2));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    circle(cr, cx, cy, r * 0.3);
    setColor(cr, rgb(0xDDE6EE));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, r * 0.07);
    cairo_new_path(cr);
    circle(cr, cx, cy, r * 0.15);
    setColor(cr, rgb(0x1E88E5));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void drawPowerUpIcon(cairo_t* cr, int type, double cx, double cy, double size) {
    double r = size * 0.4;
    cairo_save(cr);
    switch (type) {
        case 0: {
            auto cube = [&](cairo_t* c) { roundRect(c, cx - r, cy - r, 2 * r, 2 * r, r * 0.3); };
            cartoonShape(cr, cube, {rgb(0xCFF4FF), rgb(0x4FC3F7), kInk, r * 0.1, 0.25, r * 0.06, 0.55});
            snowflake(cr, cx, cy, r * 0.72);
            break;
        }
        case 1:
            clockFace(cr, cx, cy + r * 0.06, r * 0.88);
            break;
        case 2:
            undoArrow(cr, cx, cy, r);
            break;
        default:
            fourWayIcon(cr, cx, cy, r);
            break;
    }
    cairo_restore(cr);
}

void drawFish(cairo_t* cr, double cx, double cy, double size, const FishPose& p) {
    const double s = size;
    Color bodyTop = rgb(0xFFB347), bodyBottom = rgb(0xFF7A1A), belly = rgb(0xFFE7B8), finC = rgb(0xFF5E3A);
    bodyTop = mix(bodyTop, rgb(0xFF5252), p.redness);
    bodyBottom = mix(bodyBottom, rgb(0xD32F2F), p.redness);
    finC = mix(finC, rgb(0xB71C1C), p.redness);
    bodyTop = mix(bodyTop, rgb(0xC9B9A8), p.pale);
    bodyBottom = mix(bodyBottom, rgb(0x9E8E80), p.pale);
    belly = mix(belly, rgb(0xE8E0D8), p.pale);
    finC = mix(finC, rgb(0x8D7F75), p.pale);
    const double lw = s * 0.045;

    cairo_save(cr);
    cairo_translate(cr, cx, cy + p.dy);
    cairo_rotate(cr, p.tilt);
    cairo_scale(cr, 1, p.squash);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // Tail on the left, swinging.
    double tx = -s * 0.5, swing = p.tail * s * 0.12;
    auto tail = [&](cairo_t* c) {
        cairo_move_to(c, tx + s * 0.06, 0);
        cairo_curve_to(c, tx - s * 0.12, -s * 0.1 + swing, tx - s * 0.22, -s * 0.34 + swing, tx - s * 0.3,
                       -s * 0.3 + swing);
        cairo_curve_to(c, tx - s * 0.22, -s * 0.05 + swing, tx - s * 0.22, s * 0.05 + swing, tx - s * 0.3,
                       s * 0.3 + swing);
        cairo_curve_to(c, tx - s * 0.22, s * 0.34 + swing, tx - s * 0.12, s * 0.1 + swing, tx + s * 0.06, 0);
        cairo_close_path(c);
    };
    cartoonShape(cr, tail, {lighten(finC, 0.2), finC, kInk, lw, 0, 0, 0.2});
    // Dorsal fin.
    auto dorsal = [&](cairo_t* c) {
        cairo_move_to(c, -s * 0.22, -s * 0.36);
        cairo_curve_to(c, -s * 0.15, -s * 0.62, s * 0.12, -s * 0.62, s * 0.16, -s * 0.38);
        cairo_close_path(c);
    };
    cartoonShape(cr, dorsal, {lighten(finC, 0.25), finC, kInk, lw, 0, 0, 0.2});
    // Body.
    auto body = [&](cairo_t* c) { ellipse(c, 0, 0, s * 0.52, s * 0.42); };
    cairo_new_path(cr);
    body(cr);
    fillVertical(cr, -s * 0.42, s * 0.42, bodyTop, bodyBottom);
    cairo_new_path(cr);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    ellipse(cr, s * 0.05, s * 0.3, s * 0.42, s * 0.22);
    setColor(cr, belly);
    cairo_fill(cr);
    // Scales: a few soft arcs.
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        double x = -s * 0.3 + i * s * 0.13;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, -s * 0.05, s * 0.09, -M_PI / 2.5, M_PI / 2.5);
    }
    setColor(cr, withAlpha(darken(bodyBottom, 0.2), 0.55));
    cairo_set_line_width(cr, s * 0.025);
    cairo_stroke(cr);
    cairo_restore(cr);
    glossOver(cr, body, 0.4);
    cairo_new_path(cr);
    body(cr);
    strokeKeep(cr, kInk, lw);
    cairo_new_path(cr);
    // Side fin, flapping.
    double fy = s * 0.12, fa = p.fin * 0.5;
    cairo_save(cr);
    cairo_translate(cr, -s * 0.02, fy);
    cairo_rotate(cr, 0.35 + fa);
    auto sideFin = [&](cairo_t* c) { ellipse(c, -s * 0.1, 0, s * 0.14, s * 0.07); };
    cartoonShape(cr, sideFin, {lighten(finC, 0.3), finC, kInk, lw * 0.8, 0, 0, 0.3});
    cairo_restore(cr);

    // Blush.
    if (p.blush > 0) {
        cairo_new_path(cr);
        ellipse(cr, s * 0.16, s * 0.12, s * 0.07, s * 0.04);
        ellipse(cr, s * 0.44, s * 0.1, s * 0.05, s * 0.035);
        setColor(cr, withAlpha(rgb(0xFF4F7B), 0.55 * p.blush));
        cairo_fill(cr);
    }

    // Eyes: one big near eye and a smaller far one.
    struct Eye {
        double x, y, r;
    };
    // The far eye first, half hidden behind the near, bigger one.
    const Eye eyes[2] = {{s * 0.4, -s * 0.13, s * 0.11}, {s * 0.2, -s * 0.1, s * 0.16}};
    for (const Eye& e : eyes) {
        double open = std::clamp(p.eyeOpen, 0.0, 1.4);
        if (p.deadEyes) {
            cairo_new_path(cr);
            double d = e.r * 0.6;
            cairo_move_to(cr, e.x - d, e.y - d);
            cairo_line_to(cr, e.x + d, e.y + d);
            cairo_move_to(cr, e.x + d, e.y - d);
            cairo_line_to(cr, e.x - d, e.y + d);
            setColor(cr, kInk);
            cairo_set_line_width(cr, lw * 1.2);
            cairo_stroke(cr);
            continue;
        }
        if (p.happyEyes || open < 0.12) {
            cairo_new_path(cr);
            if (p.happyEyes)
                cairo_arc(cr, e.x, e.y + e.r * 0.3, e.r * 0.7, M_PI * 1.1, M_PI * 1.9);
            else {
                cairo_move_to(cr, e.x - e.r * 0.8, e.y + e.r * 0.1);
                cairo_line_to(cr, e.x + e.r * 0.8, e.y + e.r * 0.1);
            }
            setColor(cr, kInk);
            cairo_set_line_width(cr, lw * 1.1);
            cairo_stroke(cr);
            continue;
        }
        double ry = e.r * std::max(0.15, open);
        double rx = e.r * (open > 1 ? 1 + (open - 1) * 0.5 : 1);
        cairo_new_path(cr);
        ellipse(cr, e.x, e.y, rx, ry);
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        strokeKeep(cr, kInk, lw * 0.9);
        cairo_new_path(cr);
        cairo_save(cr);
        ellipse(cr, e.x, e.y, rx, ry);
        cairo_clip(cr);
        cairo_new_path(cr);
        double pr = e.r * (open > 1 ? 0.42 : 0.55);
        double px = e.x + p.lookX * e.r * 0.35, py = e.y + p.lookY * e.r * 0.35;
        circle(cr, px, py, pr);
        setColor(cr, rgb(0x1B2538));
        cairo_fill(cr);
        circle(cr, px - pr * 0.35, py - pr * 0.4, pr * 0.32);
        circle(cr, px + pr * 0.35, py + pr * 0.3, pr * 0.14);
        setColor(cr, kWhite);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Brows: angry ones slant down towards the middle, worried ones up.
    if (p.brow != 0) {
        for (int i = 0; i < 2; ++i) {
            const Eye& e = eyes[i];
            double dir = i == 1 ? 1 : -1;  // which way this eye's inner end points
            double top = e.y - e.r * std::max(1.0, std::min(1.4, p.eyeOpen)) * 1.3;
            cairo_new_path(cr);
            cairo_move_to(cr, e.x - dir * e.r * 0.85, top - p.brow * e.r * 0.3);
            cairo_line_to(cr, e.x + dir * e.r * 0.75, top + p.brow * e.r * 0.38);
            setColor(cr, kInk);
            cairo_set_line_width(cr, lw * 1.3);
            cairo_stroke(cr);
        }
    }
    // Mouth near the front of the body.
    double mx = s * 0.36, my = s * 0.14, mw = s * 0.13;
    cairo_new_path(cr);
    if (p.mouthOpen > 0.05) {
        double h = s * 0.1 * p.mouthOpen;
        auto mouth = [&](cairo_t* c) {
            cairo_move_to(c, mx - mw, my - h * 0.2 * p.mouthCurve);
            cairo_curve_to(c, mx - mw * 0.6, my + h * (1 + 0.3 * p.mouthCurve), mx + mw * 0.6,
                           my + h * (1 + 0.3 * p.mouthCurve), mx + mw, my - h * 0.2 * p.mouthCurve);
            cairo_curve_to(c, mx + mw * 0.5, my - h * 0.5, mx - mw * 0.5, my - h * 0.5, mx - mw,
                           my - h * 0.2 * p.mouthCurve);
            cairo_close_path(c);
        };
        cairo_new_path(cr);
        mouth(cr);
        setColor(cr, rgb(0x8B1E2B));
        cairo_fill(cr);
        cairo_save(cr);
        mouth(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        if (p.redness > 0.5) {
            // Gritted teeth.
            cairo_rectangle(cr, mx - mw, my - h, mw * 2, h * 1.05);
            setColor(cr, kWhite);
        } else {
            ellipse(cr, mx, my + h * 0.75, mw * 0.5, h * 0.4);
            setColor(cr, rgb(0xFF7A8A));
        }
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        mouth(cr);
        strokeKeep(cr, kInk, lw);
        cairo_new_path(cr);
    } else {
        double c = p.mouthCurve * s * 0.06;
        cairo_move_to(cr, mx - mw, my - c * 0.3);
        cairo_curve_to(cr, mx - mw * 0.4, my + c, mx + mw * 0.4, my + c, mx + mw, my - c * 0.3);
        setColor(cr, kInk);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    }
    // Tear and sweat drops.
    auto drop = [&](double x, double y, double r) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - r * 1.6);
        cairo_curve_to(cr, x + r * 1.2, y - r * 0.2, x + r, y + r, x, y + r);
        cairo_curve_to(cr, x - r, y + r, x - r * 1.2, y - r * 0.2, x, y - r * 1.6);
        cairo_close_path(cr);
        fillPattern(cr, linear(0, y - r, 0, y + r, {{0, rgb(0xD8F6FF)}, {1, rgb(0x4FC3F7)}}));
        strokeKeep(cr, kInk, lw * 0.6);
        cairo_new_path(cr);
    };
    if (p.tear >= 0) drop(eyes[1].x - s * 0.02, eyes[1].y + eyes[1].r + p.tear * s * 0.35, s * 0.045);
    if (p.sweat > 0) drop(s * 0.05, -s * 0.36, s * 0.04 * p.sweat);
    cairo_restore(cr);
}

}  // namespace art
