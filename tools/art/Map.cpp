// The world map's own pieces: level nodes, world gates, their marks and the band dividers.
#include <cmath>

#include "Motifs.h"
#include "PipeShapes.h"
#include "Registry.h"

namespace art {

using namespace pipe;

namespace {

// The level node: water enters by the local left or right side and passes through a round node
// that shows the level's number once the water has reached it.
Piece levelPiece() {
    return {{{line(edge(Side::Left), edge(Side::Right))}},
            {{ChamberKind::Node, {kMid, kMid}, 46, 36}},
            {{Side::Left}, {Side::Right}}};
}

Flow levelFlow(bool fromLeft) {
    Side in = fromLeft ? Side::Left : Side::Right, out = fromLeft ? Side::Right : Side::Left;
    double inX = fromLeft ? 26 : 94, outX = fromLeft ? 94 : 26;
    Flow f;
    f.branches.push_back({line(edge(in), {inX, kMid}), 0, 0.25});
    f.pools.push_back({{kMid, kMid}, 36, {fromLeft ? 24.0 : 96.0, kMid}, 0.2, 0.75});
    f.branches.push_back({line({outX, kMid}, edge(out)), 0.7, 1});
    return f;
}

// The node shows this row at 0.4 with its centre 0.4 x its shown height above the tile's lower
// edge, so the texture's lower part stays empty: the stars sit inside the node, above the
// "PERFECT" ribbon that hangs under it, and clear of the map's lower edge.
void starRow(cairo_t* cr, int full) {
    for (int i = 0; i < 3; ++i) {
        double lift = i == 1 ? -5 : 3;
        drawStar(cr, 40 + i * 80, 36 + lift, 31, i < full, (i - 1) * 0.15);
    }
}

// The badge stands above and to the side of its node (the node places it there); it keeps clear
// of the node's number, and only its short tail points at the node.
void fishIndicator(cairo_t* cr) {
    // A badge with the fish: "you are here".
    auto badge = [](cairo_t* c) {
        circle(c, 45, 40, 28);
        cairo_move_to(c, 38, 64);
        cairo_line_to(c, 45, 75);
        cairo_line_to(c, 52, 64);
        cairo_close_path(c);
    };
    cartoonShape(cr, badge, {rgb(0xFFFFFF), rgb(0xD6EEFF), kInk, 4, 0.3, 3, 0});
    cairo_new_path(cr);
    circle(cr, 45, 40, 22);
    fillPattern(cr, radial(40, 34, 2, 27, {{0, rgb(0x8FE3FF)}, {1, rgb(0x1E88E5)}}));
    strokeKeep(cr, withAlpha(kInk, 0.6), 2);
    cairo_new_path(cr);
    FishPose pose;
    pose.mouthCurve = 0.9;
    pose.blush = 0.6;
    drawFish(cr, 47, 42, 27, pose);
}

// Blinks over the badge itself, never over the node beside it.
void fishIndicatorText(cairo_t* cr) {
    cartoonText(cr, "YOU!", 45, 41, {Font::Bold, 26, rgb(0xFFF59D), rgb(0xFFB300), kInk, 5, 0.4, 2, 76});
}

void perfectLabel(cairo_t* cr) {
    auto ribbon = [](cairo_t* c) {
        cairo_move_to(c, 4, 6);
        cairo_line_to(c, 116, 6);
        cairo_line_to(c, 108, 19);
        cairo_line_to(c, 116, 32);
        cairo_line_to(c, 4, 32);
        cairo_line_to(c, 12, 19);
        cairo_close_path(c);
    };
    cartoonShape(cr, ribbon, {rgb(0xFF80AB), rgb(0xD81B60), kInk, 3, 0.3, 2, 0.4});
    cartoonText(cr, "PERFECT", 60, 19, {Font::Bold, 19, kWhite, rgb(0xFFF3F8), kInk, 2.5, 0, 0, 92});
}

// The world gate's glass tank; the water column stands behind it, 102 wide from its bottom edge.
void gateGlass(cairo_t* cr) {
    // Glass walls, left and right of the water.
    for (double x : {0.0, 111.0}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 8, 9, 104);
        fillPattern(cr, linear(x, 0, x + 9, 0, {{0, rgb(0xE0F7FA, 0.85)}, {1, rgb(0x80DEEA, 0.6)}}));
    }
    // A faint pane over the water and two reflections.
    cairo_new_path(cr);
    cairo_rectangle(cr, 9, 8, 102, 104);
    setColor(cr, rgb(0xE0F7FA, 0.12));
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, 16, 14, 7, 88, 3.5);
    setColor(cr, rgb(0xFFFFFF, 0.45));
    cairo_fill(cr);
    roundRect(cr, 27, 14, 3, 60, 1.5);
    cairo_fill(cr);
    // Outline of the tank.
    cairo_new_path(cr);
    roundRect(cr, 2, 4, 116, 112, 10);
    strokeKeep(cr, kInk, 4);
    cairo_new_path(cr);
    // Metal lid and base.
    for (double y : {0.0, 108.0}) {
        auto band = [y](cairo_t* c) { roundRect(c, 0, y, 120, 12, 5); };
        cartoonShape(cr, band, {rgb(0xE3EAF0), rgb(0x8799AA), kInk, 3, 0, 0, 0.4});
        for (double x : {10.0, 60.0, 110.0}) {
            cairo_new_path(cr);
            circle(cr, x, y + 6, 2.2);
            setColor(cr, rgb(0x5F7384));
            cairo_fill(cr);
        }
    }
    // Level marks on the right wall.
    cairo_new_path(cr);
    for (int i = 1; i < 4; ++i) {
        double y = 12 + i * 24;
        cairo_move_to(cr, 104, y);
        cairo_line_to(cr, 111, y);
    }
    setColor(cr, withAlpha(kInk, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void gateShine(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 10);
    cairo_line_to(cr, 92, 10);
    cairo_line_to(cr, 48, 110);
    cairo_line_to(cr, 26, 110);
    cairo_close_path(cr);
    fillPattern(cr, linear(0, 10, 0, 110, {{0, rgb(0xFFFFFF, 0.5)}, {1, rgb(0xFFFFFF, 0.05)}}));
    cairo_new_path(cr);
    cairo_move_to(cr, 98, 10);
    cairo_line_to(cr, 106, 10);
    cairo_line_to(cr, 64, 110);
    cairo_line_to(cr, 56, 110);
    cairo_close_path(cr);
    fillPattern(cr, linear(0, 10, 0, 110, {{0, rgb(0xFFFFFF, 0.35)}, {1, rgb(0xFFFFFF, 0.0)}}));
}

// Tinted cyan: the bright surface line at the top, fading down the water column.
void gateGlowTop(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 102, 120);
    fillPattern(cr, linear(0, 0, 0, 120,
                           {{0, rgb(0xFFFFFF, 0.9)},
                            {0.06, rgb(0xFFFFFF, 0.55)},
                            {0.35, rgb(0xFFFFFF, 0.15)},
                            {1, rgb(0xFFFFFF, 0)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, 102, 3);
    setColor(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
}

void gateGlowBottom(cairo_t* cr) {
    cairo_new_path(cr);
    ellipse(cr, 60, 112, 54, 26);
    fillPattern(cr, radial(60, 112, 4, 56, {{0, rgb(0xFFFFFF, 0.75)}, {1, rgb(0xFFFFFF, 0)}}));
    cairo_new_path(cr);
    // Caustic ripples on the bottom.
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, 30 + i * 30, 104 - (i % 2) * 4, 12, 3);
    }
    setColor(cr, rgb(0xFFFFFF, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Points right, at the gate; the gate mirrors it when it stands on the right.
void gatePointer(cairo_t* cr) {
    auto bubble = [](cairo_t* c) {
        roundRect(c, 4, 8, 134, 70, 24);
        cairo_move_to(c, 126, 26);
        cairo_line_to(c, 166, 43);
        cairo_line_to(c, 126, 60);
        cairo_close_path(c);
    };
    cartoonShape(cr, bubble, {rgb(0xFFF176), rgb(0xFFB300), kInk, 4, 0.3, 4, 0.5});
}

void gatePointerText(cairo_t* cr) {
    cartoonText(cr, "UNLOCK", 60, 20, {Font::Bold, 26, kWhite, rgb(0xFFF8E1), kInk, 4, 0.3, 2, 112});
}

// A band across the map where a world begins, with room on the right for its header.
void divider(cairo_t* cr, bool full) {
    auto bar = [](cairo_t* c) { roundRect(c, 0, 20, 720, 32, 16); };
    if (full)
        cartoonShape(cr, bar, {rgb(0x7FDBFF), rgb(0x1565C0), kInk, 4, 0.3, 4, 0.55});
    else
        cartoonShape(cr, bar, {rgb(0x9AA8B8), rgb(0x56657A), kInk, 4, 0.3, 4, 0.35});
    if (full) {
        cairo_new_path(cr);
        for (int i = 0; i < 24; ++i) {
            double x = 10 + i * 30;
            cairo_move_to(cr, x, 30);
            cairo_curve_to(cr, x + 8, 26, x + 16, 34, x + 24, 30);
        }
        setColor(cr, rgb(0xFFFFFF, 0.6));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // Collars along the band.
    for (double x : {60.0, 180.0, 300.0}) {
        auto collar = [x](cairo_t* c) { roundRect(c, x - 9, 12, 18, 48, 5); };
        cartoonShape(cr, collar, {rgb(0xFFE8A3), rgb(0xCF8A16), kInk, 3, 0, 0, 0.3});
    }
    // The header plaque, centred where the header text stands (0.72 of the width, 252 wide).
    auto plaque = [](cairo_t* c) { roundRect(c, 392, 2, 252, 68, 22); };
    if (full)
        cartoonShape(cr, plaque, {rgb(0x4FC3F7), rgb(0x0D47A1), kInk, 4, 0.35, 4, 0.45});
    else
        cartoonShape(cr, plaque, {rgb(0x6C7A91), rgb(0x2E3A4F), kInk, 4, 0.35, 4, 0.3});
    cairo_new_path(cr);
    roundRect(cr, 400, 9, 236, 54, 17);
    setColor(cr, rgb(0xFFFFFF, full ? 0.5 : 0.25));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    double starX[] = {410, 626};
    for (double x : starX) drawStar(cr, x, 36, 11, full);
}

}  // namespace

void addMapTextures(Registry& r) {
    const std::size_t first = r.all().size();
    const Piece level = levelPiece();
    r.add("pipelevelbase", 120, 120, [level](cairo_t* cr, int) { drawPiece(cr, level, normalPalette()); });
    for (bool left : {true, false}) {
        Flow flow = levelFlow(left);
        Texture& t =
            r.addSequence(left ? "pl-l" : "pl-r", 120, 120, kFillFrames, [level, flow](cairo_t* cr, int f) {
                drawWater(cr, level, flow, fillProgress(f, kFillFrames), f);
            });
        t.preview = {0, 12, kFillFrames - 1};
    }
    for (int n = 1; n <= 3; ++n)
        r.add("levelselectstar" + std::to_string(n), 240, 140, [n](cairo_t* cr, int) { starRow(cr, n); });
    r.add("char_lock", 110, 120, [](cairo_t* cr, int) { drawPadlock(cr, 55, 58, 104); });
    r.add("fish_indicator", 90, 92, [](cairo_t* cr, int) { fishIndicator(cr); });
    r.add("fish_indicator_text", 90, 92, [](cairo_t* cr, int) { fishIndicatorText(cr); });
    r.add("perfect_label", 120, 38, [](cairo_t* cr, int) { perfectLabel(cr); });

    r.add("sb_glass", 120, 120, [](cairo_t* cr, int) { gateGlass(cr); });
    r.add("sb_shine", 120, 120, [](cairo_t* cr, int) { gateShine(cr); });
    r.add("sb_glowtop", 102, 120, [](cairo_t* cr, int) { gateGlowTop(cr); });
    r.add("sb_glowbottom", 120, 120, [](cairo_t* cr, int) { gateGlowBottom(cr); });
    r.add("sb_pointer", 170, 86, [](cairo_t* cr, int) { gatePointer(cr); });
    r.add("sb_pointer_text", 120, 40, [](cairo_t* cr, int) { gatePointerText(cr); });

    r.add("worldsplitempty", 720, 72, [](cairo_t* cr, int) { divider(cr, false); });
    r.add("worldsplitfull", 720, 72, [](cairo_t* cr, int) { divider(cr, true); });
    // Shown only on the map and the play screen (and the editors): decoded for them.
    for (std::size_t i = first; i < r.all().size(); ++i) r.mutableAt(i).group = "board";
}

}  // namespace art
