// The fish character: its mood frames, the dead fish, the porthole frame and the fish tanks.
#include <algorithm>
#include <cmath>

#include "Motifs.h"
#include "PipeShapes.h"
#include "Registry.h"

namespace art {

namespace {

constexpr int kFishW = 140, kFishH = 108;
constexpr double kFishSize = 78;
// The fish's body is off-centre in its own extents (the tail is long), so it is shifted to keep
// the whole fish centred in the frame.
constexpr double kFishX = 70 + 0.14 * kFishSize, kFishY = 54 + 0.1 * kFishSize;
constexpr int kFishFrames = 174;

// Mood ranges of the fish clip (first and last frame of each).
constexpr int kIdle0 = 0, kIdle1 = 59, kHappy0 = 60, kHappy1 = 85, kAmazed0 = 87, kAmazed1 = 109;
constexpr int kUnhappy0 = 111, kUnhappy1 = 130, kSad0 = 131, kSad1 = 153, kAngry0 = 158, kAngry1 = 173;

double phase(int frame, int first, int last) {
    return double(frame - first) / std::max(1, last - first);
}

FishPose idlePose(double t) {
    FishPose p;
    p.dy = std::sin(t * 2 * M_PI) * 3;
    p.tail = std::sin(t * 2 * M_PI * 3);
    p.fin = std::sin(t * 2 * M_PI * 4);
    p.lookX = 0.35 * std::sin(t * 2 * M_PI);
    p.mouthCurve = 0.55;
    // A blink two thirds of the way through the loop.
    double blink = 1 - std::min(1.0, std::abs(t - 0.7) / 0.045);
    p.eyeOpen = 1 - 0.95 * std::max(0.0, blink);
    return p;
}

struct Extras {
    double sparkles = 0;  // happy and amazed
    double steam = 0;     // angry
    double shock = 0;     // amazed "!"
    double sparkleTurn = 0;
};

FishPose poseFor(int f, Extras& x) {
    if (f >= kHappy0 && f <= kHappy1) {
        double u = phase(f, kHappy0, kHappy1);
        FishPose p;
        p.dy = -std::abs(std::sin(u * 2 * M_PI)) * 9;
        p.squash = 1 + 0.06 * std::cos(u * 4 * M_PI);
        p.happyEyes = true;
        p.mouthOpen = 0.85;
        p.mouthCurve = 1;
        p.blush = 1;
        p.tail = std::sin(u * 2 * M_PI * 4);
        p.fin = std::sin(u * 2 * M_PI * 5);
        p.tilt = -0.06 * std::sin(u * 2 * M_PI * 2);
        x.sparkles = std::sin(u * M_PI);
        x.sparkleTurn = u;
        return p;
    }
    if (f >= kAmazed0 && f <= kAmazed1) {
        double u = phase(f, kAmazed0, kAmazed1);
        FishPose p;
        double hop = std::sin(u * M_PI);
        p.dy = -hop * 11;
        p.squash = 1 + 0.08 * hop;
        p.eyeOpen = 1.35;
        p.brow = -0.5;
        p.mouthOpen = 1;
        p.mouthCurve = 0.2;
        p.tail = std::sin(u * 2 * M_PI * 3);
        p.fin = 1;
        x.sparkles = std::min(1.0, u * 3);
        x.sparkleTurn = u * 1.5;
        x.shock = std::min(1.0, u * 4);
        return p;
    }
    if (f >= kUnhappy0 && f <= kUnhappy1) {
        double u = phase(f, kUnhappy0, kUnhappy1);
        FishPose p;
        p.dy = 2 + u * 3;
        p.eyeOpen = 0.65;
        p.lookY = 0.5;
        p.lookX = -0.3;
        p.brow = -0.6;
        p.mouthCurve = -0.6;
        p.tail = 0.4 * std::sin(u * 2 * M_PI);
        p.fin = -0.5;
        p.tilt = 0.05;
        p.sweat = std::min(1.0, u * 2);
        return p;
    }
    if (f >= kSad0 && f <= kSad1) {
        double u = phase(f, kSad0, kSad1);
        FishPose p;
        p.dy = 5 + std::sin(u * 2 * M_PI) * 1.5;
        p.eyeOpen = 0.85;
        p.lookY = 0.6;
        p.brow = -1;
        p.mouthCurve = -1;
        p.pale = 0.35;
        p.tail = 0.3 * std::sin(u * 2 * M_PI);
        p.fin = -0.7;
        p.tilt = 0.1;
        p.tear = std::fmod(u * 2, 1.0);
        return p;
    }
    if (f >= kAngry0 && f <= kAngry1) {
        double u = phase(f, kAngry0, kAngry1);
        FishPose p;
        p.redness = 0.75;
        p.brow = 1;
        p.eyeOpen = 0.8;
        p.mouthCurve = -0.8;
        p.mouthOpen = 0.45;
        p.tilt = std::sin(u * 2 * M_PI * 4) * 0.07;
        p.dy = std::sin(u * 2 * M_PI * 4) * 1.5;
        p.tail = std::sin(u * 2 * M_PI * 6);
        p.fin = std::sin(u * 2 * M_PI * 6);
        x.steam = 0.5 + 0.5 * std::sin(u * 2 * M_PI * 2);
        return p;
    }
    // Idle, and the frames between moods, which show the calm fish.
    if (f >= kIdle0 && f <= kIdle1) return idlePose(double(f) / (kIdle1 + 1));
    return idlePose(0);
}

void fishFrame(cairo_t* cr, int f) {
    Extras x;
    FishPose pose = poseFor(f, x);
    if (x.sparkles > 0) {
        const double spots[][2] = {{20, 22}, {124, 18}, {130, 80}, {14, 82}};
        for (int i = 0; i < 4; ++i) {
            double k = x.sparkles * (0.6 + 0.4 * std::sin(x.sparkleTurn * 2 * M_PI * 2 + i * 1.7));
            drawSparkle(cr, spots[i][0], spots[i][1], 9 * k, rgb(0xFFD54F), k);
        }
    }
    drawFish(cr, kFishX, kFishY, kFishSize, pose);
    if (x.shock > 0) {
        cartoonText(cr, "!", 122, 22 - 4 * x.shock,
                    {Font::Bold, 34 * x.shock + 1, rgb(0xFFF176), rgb(0xFFB300), kInk, 3, 0, 0});
    }
    if (x.steam > 0) {
        for (int i = 0; i < 2; ++i) {
            double px = 64 + i * 34, py = 16 - x.steam * 6 + i * 3, r = 6 + x.steam * 5;
            cairo_new_path(cr);
            circle(cr, px, py, r);
            circle(cr, px + r * 0.8, py - r * 0.4, r * 0.7);
            setColor(cr, rgb(0xFFFFFF, 0.85));
            cairo_fill_preserve(cr);
            strokeKeep(cr, withAlpha(kInk, 0.5), 1.5);
            cairo_new_path(cr);
        }
    }
}

void deadFish(cairo_t* cr) {
    FishPose p;
    p.deadEyes = true;
    p.mouthCurve = -0.4;
    p.mouthOpen = 0.3;
    p.pale = 0.55;
    p.tail = -0.3;
    cairo_save(cr);
    // Belly up.
    cairo_translate(cr, 0, kFishH);
    cairo_scale(cr, 1, -1);
    drawFish(cr, kFishX, kFishY + 6, kFishSize, p);
    cairo_restore(cr);
}

void waterWindow(cairo_t* cr, double x, double y, double w, double h, double r, int seed) {
    cairo_save(cr);
    cairo_new_path(cr);
    roundRect(cr, x, y, w, h, r);
    cairo_clip_preserve(cr);
    fillPattern(cr, linear(0, y, 0, y + h, {{0, rgb(0x7FDBFF)}, {0.6, rgb(0x29A3E8)}, {1, rgb(0x1565C0)}}));
    cairo_new_path(cr);
    // Light rays from the surface.
    for (int i = 0; i < 4; ++i) {
        double rx = x + w * (0.15 + 0.25 * i);
        cairo_move_to(cr, rx, y);
        cairo_line_to(cr, rx + w * 0.08, y);
        cairo_line_to(cr, rx - w * 0.04, y + h);
        cairo_line_to(cr, rx - w * 0.14, y + h);
        cairo_close_path(cr);
    }
    setColor(cr, rgb(0xFFFFFF, 0.12));
    cairo_fill(cr);
    // Sand, pebbles and weed along the bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h);
    for (double sx = 0; sx <= w; sx += w / 8)
        cairo_line_to(cr, x + sx, y + h - h * 0.12 - std::sin(sx * 0.05 + seed) * h * 0.04);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    setColor(cr, rgb(0xF2D49B));
    cairo_fill_preserve(cr);
    strokeKeep(cr, withAlpha(rgb(0xB08850), 0.8), 2);
    cairo_new_path(cr);
    unsigned s = unsigned(seed) * 2654435761u;
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24);
    };
    int weeds = std::max(2, int(w / 70));
    for (int i = 0; i < weeds; ++i) {
        double wx = x + w * (0.08 + 0.84 * rnd()), wh = h * (0.3 + 0.25 * rnd());
        cairo_move_to(cr, wx, y + h);
        cairo_curve_to(cr, wx - 8, y + h - wh * 0.4, wx + 8, y + h - wh * 0.7, wx, y + h - wh);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeKeep(cr, rgb(0x1B5E20), 6);
        strokeKeep(cr, rgb(0x66BB6A), 3);
        cairo_new_path(cr);
    }
    for (int i = 0; i < int(w / 30); ++i)
        drawBubble(cr, x + w * rnd(), y + h * (0.1 + 0.6 * rnd()), 2 + 3 * rnd(), 0.8);
    cairo_restore(cr);
}

// A tank of `w` x `h` whose water window is inset 15 px at the sides and 7 px at top and bottom.
void tank(cairo_t* cr, double w, double h, int seed) {
    auto frame = [w, h](cairo_t* c) { roundRect(c, 3, 2, w - 6, h - 5, 18); };
    cartoonShape(cr, frame, {rgb(0xFFD77A), rgb(0xC57F12), kInk, 3, 0.3, 3, 0.3});
    waterWindow(cr, 15, 7, w - 30, h - 14, 10, seed);
    cairo_new_path(cr);
    roundRect(cr, 15, 7, w - 30, h - 14, 10);
    strokeKeep(cr, kInk, 3);
    cairo_new_path(cr);
    for (double y : {h * 0.25, h * 0.75})
        for (double x : {8.0, w - 8}) {
            circle(cr, x, y, 2.6);
            setColor(cr, rgb(0x8A5A0C));
            cairo_fill(cr);
        }
}

void tankShine(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    roundRect(cr, 15, 7, w - 30, h - 14, 10);
    cairo_clip(cr);
    cairo_new_path(cr);
    roundRect(cr, 15, 7, w - 30, (h - 14) * 0.42, 10);
    fillPattern(cr, linear(0, 7, 0, h * 0.5, {{0, rgb(0xFFFFFF, 0.65)}, {1, rgb(0xFFFFFF, 0.05)}}));
    cairo_new_path(cr);
    for (int i = 0; i < 2; ++i) {
        double x = 30 + i * 22;
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 12, h);
        cairo_line_to(cr, x + 52, 0);
        cairo_line_to(cr, x + 40, 0);
        cairo_close_path(cr);
    }
    setColor(cr, rgb(0xFFFFFF, 0.4));
    cairo_fill(cr);
}

void tankFlash(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    roundRect(cr, 6, 3, w - 12, h - 6, 16);
    fillPattern(cr, radial(w / 2, h / 2, 4, w * 0.6,
                           {{0, rgb(0xFFFFFF)}, {0.7, rgb(0xFFFFFF, 0.8)}, {1, rgb(0xFFFFFF, 0.2)}}));
}

void porthole(cairo_t* cr) {
    const double c = 180, outer = 176, inner = 150;
    cairo_new_path(cr);
    circle(cr, c, c + 6, outer);
    setColor(cr, Color{0, 0, 0.1, 0.3});
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, c, c, inner);
    cairo_save(cr);
    cairo_clip(cr);
    waterWindow(cr, c - inner, c - inner, 2 * inner, 2 * inner, 0, 7);
    cairo_restore(cr);
    // Brass ring with bolts.
    cairo_new_path(cr);
    circle(cr, c, c, outer);
    circle(cr, c, c, inner);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillPattern(cr, radial(c - 60, c - 80, 20, outer * 1.2,
                           {{0, rgb(0xFFF1B8)}, {0.5, rgb(0xF2B33D)}, {1, rgb(0xA8650A)}}));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    circle(cr, c, c, outer - 3);
    strokeKeep(cr, kInk, 6);
    cairo_new_path(cr);
    circle(cr, c, c, inner);
    strokeKeep(cr, kInk, 6);
    cairo_new_path(cr);
    circle(cr, c, c, (outer + inner) / 2);
    strokeKeep(cr, withAlpha(rgb(0x8A5A0C), 0.5), 2);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6 + M_PI / 12, br = (outer + inner) / 2;
        double x = c + br * std::cos(a), y = c + br * std::sin(a);
        circle(cr, x, y, 6);
        fillPattern(cr, radial(x - 2, y - 2, 0, 7, {{0, rgb(0xFFFDE7)}, {1, rgb(0xB0761A)}}));
        strokeKeep(cr, kInk, 2);
        cairo_new_path(cr);
    }
    // Glass reflection over the window.
    cairo_save(cr);
    circle(cr, c, c, inner - 2);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, inner - 18, M_PI * 1.05, M_PI * 1.55);
    setColor(cr, rgb(0xFFFFFF, 0.55));
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void addFishTextures(Registry& r) {
    Texture& fish = r.addSequence("buster0", kFishW, kFishH, kFishFrames, fishFrame);
    fish.preview = {0, 42, 72, 98, 122, 142, 166};  // idle, a blink, then one frame of each mood
    r.add("busterdead", kFishW, kFishH, [](cairo_t* cr, int) { deadFish(cr); });
    r.add("busterframe", 360, 366, [](cairo_t* cr, int) { porthole(cr); });
    r.add("pipe_node", 155, 110, [](cairo_t* cr, int) { tank(cr, 155, 110, 3); });
    r.add("fish_node_long", 494, 110, [](cairo_t* cr, int) { tank(cr, 494, 110, 11); });
    r.add("bustertankshine", 155, 110, [](cairo_t* cr, int) { tankShine(cr, 155, 110); });
    r.add("bustertankflash", 155, 110, [](cairo_t* cr, int) { tankFlash(cr, 155, 110); });
}

}  // namespace art
