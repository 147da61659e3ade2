// Screen effects: the end screen's stars, rays, spotlight and dark overlay; the wave, streaks,
// bubbles and star particles.
#include <algorithm>
#include <cmath>

#include "Motifs.h"
#include "Registry.h"

namespace art {

namespace {

constexpr int kStarFrames = 20;

// The end screen's star: frame 0 is the empty star (stars not won stay on it); the gold star pops
// in over it, settles and shines.
void starFrame(cairo_t* cr, int f) {
    const double c = 60, r = 50;
    if (f == 0) {
        drawStar(cr, c, c + 2, r, false);
        return;
    }
    double t = f / double(kStarFrames - 1);
    double scale;
    if (t < 0.35)
        scale = 1.3 * std::sin(t / 0.35 * M_PI / 2);
    else if (t < 0.6)
        scale = 1.3 - 0.3 * std::sin((t - 0.35) / 0.25 * M_PI / 2);
    else
        scale = 1.0;
    if (t < 0.5) drawStar(cr, c, c + 2, r, false);
    if (t > 0.25) glow(cr, c, c, 60, rgb(0xFFE082), std::min(1.0, (t - 0.25) * 3) * 0.7);
    cairo_save(cr);
    cairo_translate(cr, c, c + 2);
    cairo_scale(cr, scale * 0.85, scale * 0.85);
    drawStar(cr, 0, 0, r, true, (1 - std::min(1.0, t / 0.5)) * -0.6);
    cairo_restore(cr);
    if (t >= 0.6) {
        double u = (t - 0.6) / 0.4;
        cairo_save(cr);
        cairo_new_path(cr);
        starPath(cr, c, c + 2, r * 0.85, r * 0.42, 5);
        cairo_clip(cr);
        double x = c - 70 + u * 140;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 10, 120);
        cairo_line_to(cr, x + 8, 120);
        cairo_line_to(cr, x + 40, 0);
        cairo_line_to(cr, x + 22, 0);
        cairo_close_path(cr);
        setColor(cr, rgb(0xFFFFFF, 0.75));
        cairo_fill(cr);
        cairo_restore(cr);
        drawSparkle(cr, 20 + u * 8, 24, 10 * std::sin(u * M_PI), rgb(0xFFF59D));
        drawSparkle(cr, 100 - u * 6, 90, 8 * std::sin(u * M_PI), rgb(0xFFF59D));
    }
}

// White rays around a bright core; the game tints and turns them.
void sunRays(cairo_t* cr) {
    const double c = 128;
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8, w = (i % 2 ? 0.09 : 0.14);
        cairo_new_path(cr);
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, 126, a - w, a + w);
        cairo_close_path(cr);
        fillPattern(cr,
                    radial(c, c, 10, 126,
                           {{0, rgb(0xFFFFFF, 0.95)}, {0.6, rgb(0xFFFFFF, 0.45)}, {1, rgb(0xFFFFFF, 0)}}));
    }
    glow(cr, c, c, 60, kWhite, 1);
}

void spotlight(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 0);
    cairo_line_to(cr, 120, 0);
    cairo_line_to(cr, 196, 300);
    cairo_line_to(cr, 4, 300);
    cairo_close_path(cr);
    fillPattern(cr, linear(0, 0, 0, 300,
                           {{0, rgb(0xFFFFFF, 0.9)}, {0.7, rgb(0xFFFFFF, 0.35)}, {1, rgb(0xFFFFFF, 0)}}));
    cairo_new_path(cr);
    ellipse(cr, 100, 285, 96, 14);
    fillPattern(cr, radial(100, 285, 5, 96, {{0, rgb(0xFFFFFF, 0.6)}, {1, rgb(0xFFFFFF, 0)}}));
}

void sadOverlay(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 360, 480);
    fillPattern(cr, radial(180, 200, 40, 320, {{0, rgb(0x1A1033, 0.55)}, {1, rgb(0x05030F, 1)}}));
}

// Tinted water blue by the game: white, with a moving crest; a quad of the same colour continues it
// downwards.
constexpr int kWaveFrames = 16;
void waveFrame(cairo_t* cr, int f) {
    const double w = 720, h = 140;
    double p = f / double(kWaveFrames) * 2 * M_PI;
    auto crest = [&](double base, double amp, double len, double shift) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        for (double x = 0; x <= w; x += 6) {
            double y = base + amp * std::sin(x / len * 2 * M_PI + p + shift) +
                       amp * 0.4 * std::sin(x / (len * 0.47) * 2 * M_PI - p * 2);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
    };
    crest(34, 12, 240, 1.3);
    setColor(cr, rgb(0xFFFFFF, 0.55));
    cairo_fill(cr);
    crest(52, 14, 180, 0);
    setColor(cr, kWhite);
    cairo_fill(cr);
    // Foam along the front crest: slightly darker under the tint.
    cairo_new_path(cr);
    for (double x = 0; x <= w; x += 6) {
        double y = 52 + 14 * std::sin(x / 180 * 2 * M_PI + p) +
                   14 * 0.4 * std::sin(x / (180 * 0.47) * 2 * M_PI - p * 2) + 10;
        if (x == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    setColor(cr, rgb(0xD8D8D8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void streak(cairo_t* cr) {
    cairo_new_path(cr);
    ellipse(cr, 150, 12, 148, 9);
    fillPattern(
        cr, linear(0, 0, 300, 0, {{0, rgb(0xFFFFFF, 0)}, {0.7, rgb(0xFFFFFF, 0.8)}, {1, rgb(0xFFFFFF, 1)}}));
    cairo_new_path(cr);
    ellipse(cr, 200, 12, 96, 3);
    fillPattern(cr, linear(100, 0, 300, 0, {{0, rgb(0xFFFFFF, 0)}, {1, rgb(0xFFFFFF, 1)}}));
}

void particleStar(cairo_t* cr) {
    glow(cr, 16, 16, 16, rgb(0xFFF59D), 0.8);
    drawStar(cr, 16, 16.5, 12, true);
}

}  // namespace

void addEffectTextures(Registry& r) {
    Texture& stars = r.addSequence("staranim", 120, 120, kStarFrames, starFrame);
    stars.preview = {0, 4, 8, kStarFrames - 1};
    r.add("SUN2", 256, 256, [](cairo_t* cr, int) { sunRays(cr); });
    r.add("Spot", 200, 300, [](cairo_t* cr, int) { spotlight(cr); });
    r.add("obj_sadoverlay", 360, 480, [](cairo_t* cr, int) { sadOverlay(cr); });
    Texture& wave = r.addSequence("wave", 720, 140, kWaveFrames, waveFrame);
    wave.preview = {0, 8};
    r.add("streak", 300, 24, [](cairo_t* cr, int) { streak(cr); });
    r.add("bubble", 48, 48, [](cairo_t* cr, int) { drawBubble(cr, 24, 24, 21); });
    r.add("burst-star", 32, 32, [](cairo_t* cr, int) { particleStar(cr); });
}

}  // namespace art
