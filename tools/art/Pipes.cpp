// The board's pipe pieces, drawn in local sides (rotation 0), with their warning, replay and fill images.
#include <cmath>

#include "Motifs.h"
#include "PipeShapes.h"
#include "Registry.h"

namespace art {

using namespace pipe;

namespace {

constexpr Point kCentre{kMid, kMid};

Piece straightPiece() {
    return {{{line(edge(Side::Up), edge(Side::Down))}}, {}, {{Side::Up}, {Side::Down}}};
}

// Quarter bend from the left side to the bottom side, around the bottom-left corner.
Polyline bendLeftDown() {
    return arc({0, kTile}, kMid, -M_PI / 2, 0);
}
Polyline bendLeftUp() {
    return arc({0, 0}, kMid, M_PI / 2, 0);
}
Polyline bendDownRight() {
    return arc({kTile, kTile}, kMid, M_PI, 1.5 * M_PI);
}

Piece lPiece() {
    return {{{bendLeftDown()}}, {}, {{Side::Left}, {Side::Down}}};
}

Piece tPiece() {
    return {{{line(edge(Side::Left), edge(Side::Right))}, {line(kCentre, edge(Side::Down))}},
            {{ChamberKind::Hub, kCentre, 29, 15}},
            {{Side::Left}, {Side::Right}, {Side::Down}}};
}

Piece fourWayPiece() {
    return {{{line(edge(Side::Left), edge(Side::Right))}, {line(edge(Side::Up), edge(Side::Down))}},
            {{ChamberKind::Hub, kCentre, 30, 15}},
            {{Side::Left}, {Side::Right}, {Side::Up}, {Side::Down}}};
}

Piece deadEndPiece() {
    return {
        {{line(edge(Side::Right), {40, kMid})}}, {{ChamberKind::Cap, {44, kMid}, 25, 0}}, {{Side::Right}}};
}

constexpr Point kTankCentre{kMid, 42};  // the valve stands at 0.35 of the tile's height
Piece startPiece() {
    return {
        {{line(kTankCentre, edge(Side::Down))}}, {{ChamberKind::Tank, kTankCentre, 38, 28}}, {{Side::Down}}};
}

Piece finishPiece() {
    return {{{line(edge(Side::Up), edge(Side::Down))}},
            {{ChamberKind::Goal, kCentre, 35, 24}},
            {{Side::Up}, {Side::Down}}};
}

constexpr Point kBasinCentre{kMid, 64};
Piece coinPiece() {
    return {
        {{line(edge(Side::Up), kBasinCentre)}}, {{ChamberKind::Basin, kBasinCentre, 38, 30}}, {{Side::Up}}};
}

// Horizontal channel 0 runs under the vertical channel 1.
Piece doubleStraightPiece() {
    return {
        {{line(edge(Side::Left), edge(Side::Right)), 0, 0}, {line(edge(Side::Up), edge(Side::Down)), 1, 1}},
        {},
        {{Side::Left, 0, 0}, {Side::Right, 0, 0}, {Side::Up, 1, 1}, {Side::Down, 1, 1}}};
}

// Channel 0 joins left and up, channel 1 right and down.
Piece doubleLPiece() {
    return {{{bendLeftUp(), 0}, {bendDownRight(), 1}},
            {},
            {{Side::Left, 0}, {Side::Up, 0}, {Side::Right, 1}, {Side::Down, 1}}};
}

// Water entering by one side, reaching the centre halfway, then leaving by every other open side.
Flow junctionFlow(Side in, std::initializer_list<Side> outs) {
    Flow f;
    f.branches.push_back({line(edge(in), kCentre), 0, 0.5});
    for (Side s : outs) f.branches.push_back({line(kCentre, edge(s)), 0.5, 1});
    return f;
}

Flow alongFlow(Polyline path, int channel = 0) {
    Flow f;
    f.branches.push_back({std::move(path), 0, 1, channel});
    return f;
}

void addPieceSet(Registry& r, const std::string& base, const Piece& piece) {
    r.add(base, 120, 120, [piece](cairo_t* cr, int) { drawPiece(cr, piece, normalPalette()); });
    r.add(base + "red", 120, 120, [piece](cairo_t* cr, int) { drawPiece(cr, piece, redPalette()); });
    r.add(base + "cyan", 120, 120, [piece](cairo_t* cr, int) { drawPiece(cr, piece, glowPalette()); });
}

void addFill(Registry& r, const std::string& prefix, const Piece& piece, const Flow& flow) {
    Texture& t = r.addSequence(prefix, 120, 120, kFillFrames, [piece, flow](cairo_t* cr, int frame) {
        drawWater(cr, piece, flow, fillProgress(frame, kFillFrames), frame);
    });
    t.preview = {0, 10, 20, kFillFrames - 1};
}

// Red and replay images of each channel of a double piece, then of both.
void addChannelImages(Registry& r, const std::string& base, const Piece& piece, unsigned first,
                      unsigned second) {
    r.add(base, 120, 120, [piece](cairo_t* cr, int) { drawPiece(cr, piece, normalPalette()); });
    const unsigned sets[3] = {first, second, first | second};
    for (int i = 0; i < 3; ++i) {
        unsigned channels = sets[i];
        std::string n = std::to_string(i + 1);
        r.add(base + "red" + n, 120, 120,
              [piece, channels](cairo_t* cr, int) { drawPiece(cr, piece, redPalette(), channels); });
        r.add(base + "cyan" + n, 120, 120,
              [piece, channels](cairo_t* cr, int) { drawPiece(cr, piece, glowPalette(), channels); });
    }
}

void drawValve(cairo_t* cr) {
    const double c = 28, rim = 23;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Shadow, spokes, rim and hub of a hand wheel; the spokes show it turning.
    cairo_new_path(cr);
    circle(cr, c + 1.5, c + 3, rim + 3);
    setColor(cr, Color{0, 0, 0.1, 0.22});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2 + M_PI / 4;
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + rim * std::cos(a), c + rim * std::sin(a));
        }
        setColor(cr, pass == 0 ? kInk : rgb(0xE53935));
        cairo_set_line_width(cr, pass == 0 ? 10 : 5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    circle(cr, c, c, rim);
    strokeKeep(cr, kInk, 11);
    cairo_pattern_t* ring =
        radial(c - 6, c - 8, 4, rim + 6, {{0, rgb(0xFF8A80)}, {0.6, rgb(0xE53935)}, {1, rgb(0xA31515)}});
    cairo_set_source(cr, ring);
    cairo_set_line_width(cr, 6.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(ring);
    // Grip bumps on the rim.
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        circle(cr, c + rim * std::cos(a), c + rim * std::sin(a), 2.2);
    }
    setColor(cr, rgb(0xFFCDD2));
    cairo_fill(cr);
    cairo_new_path(cr);
    circle(cr, c, c, 8);
    fillPattern(cr, radial(c - 2, c - 3, 1, 9, {{0, rgb(0xFFF3C4)}, {1, rgb(0xE0A010)}}));
    strokeKeep(cr, kInk, 3);
    cairo_new_path(cr);
    // Highlight arc on the top-left of the rim.
    cairo_arc(cr, c, c, rim, M_PI * 1.05, M_PI * 1.45);
    setColor(cr, withAlpha(kWhite, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The coin pipe's prize clips: frames 0-9 a turn that ends facing the player on frame 9 (the
// resting frame), frames 10-19 a glint across it.
constexpr int kPrizeFrames = 20;

void drawCoinPrize(cairo_t* cr, int frame) {
    const double c = 36, r = 27;
    glow(cr, c, c, 36, rgb(0xFFE082), 0.5);
    if (frame <= 9) {
        double a = frame / 9.0 * 2 * M_PI;
        drawCoin(cr, c, c, r, std::abs(std::cos(a)));
    } else {
        drawCoin(cr, c, c, r, 1, (frame - 10) / 9.0);
    }
}

void drawQuestionPrize(cairo_t* cr, int frame) {
    const double c = 36;
    double sx = 1, sy = 1, dy = 0;
    if (frame <= 9) {
        double t = frame / 9.0;
        double hop = std::sin(t * M_PI);
        dy = -hop * 7;
        sx = 1 + 0.12 * std::cos(t * 2 * M_PI) * (1 - t);
        sy = 2 - sx;
    }
    glow(cr, c, c, 36, rgb(0xE1BEE7), 0.55);
    cairo_save(cr);
    cairo_translate(cr, c, c + dy);
    cairo_scale(cr, sx, sy);
    auto bubble = [](cairo_t* k) { circle(k, 0, 0, 26); };
    cartoonShape(cr, bubble, {rgb(0xE59CFF), rgb(0x8E24AA), kInk, 3.5, 0.25, 3, 0.45});
    cartoonText(cr, "?", 0, 1, {Font::Bold, 42, kWhite, rgb(0xF3E5F5), kInk, 3.5, 0, 0});
    if (frame > 9) {
        double t = (frame - 10) / 9.0;
        cairo_new_path(cr);
        circle(cr, 0, 0, 24);
        cairo_clip(cr);
        double x = -40 + t * 80;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 8, 26);
        cairo_line_to(cr, x + 4, 26);
        cairo_line_to(cr, x + 16, -26);
        cairo_line_to(cr, x + 4, -26);
        cairo_close_path(cr);
        setColor(cr, withAlpha(kWhite, 0.7));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawDirt(cairo_t* cr) {
    // A mound of earth over the prize, the prize's top peeking out.
    auto mound = [](cairo_t* c) {
        cairo_move_to(c, 6, 70);
        cairo_curve_to(c, 2, 52, 14, 40, 26, 38);
        cairo_curve_to(c, 30, 22, 46, 16, 56, 24);
        cairo_curve_to(c, 68, 18, 84, 28, 82, 42);
        cairo_curve_to(c, 92, 48, 94, 62, 88, 70);
        cairo_close_path(c);
    };
    cartoonShape(cr, mound, {rgb(0xB07A4A), rgb(0x6D4526), kInk, 3.5, 0.3, 3, 0.15});
    const double pebbles[][3] = {{28, 52, 5},   {50, 60, 4},   {66, 48, 5.5},
                                 {40, 38, 3.5}, {76, 62, 3.5}, {18, 62, 3}};
    for (auto& p : pebbles) {
        cairo_new_path(cr);
        ellipse(cr, p[0], p[1], p[2], p[2] * 0.75);
        fillPattern(cr, radial(p[0] - 1, p[1] - 1, 0, p[2], {{0, rgb(0xD7C2A8)}, {1, rgb(0x8D7A66)}}));
        strokeKeep(cr, withAlpha(kInk, 0.8), 1.5);
    }
    cairo_new_path(cr);
    // Grass tufts.
    for (double x : {30.0, 58.0}) {
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x - 4, 20);
        cairo_move_to(cr, x + 2, 30);
        cairo_line_to(cr, x + 3, 18);
        cairo_move_to(cr, x + 4, 30);
        cairo_line_to(cr, x + 9, 22);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeKeep(cr, kInk, 4.5);
    strokeKeep(cr, rgb(0x66BB6A), 2.2);
    cairo_new_path(cr);
}

}  // namespace

void addPipeTextures(Registry& r) {
    const std::size_t first = r.all().size();
    const Piece t = tPiece(), four = fourWayPiece(), l = lPiece(), straight = straightPiece();
    const Piece dL = doubleLPiece(), dS = doubleStraightPiece(), dead = deadEndPiece();
    const Piece start = startPiece(), finish = finishPiece(), coin = coinPiece();

    // T-cross: open left, right and down.
    addPieceSet(r, "tbase", t);
    addFill(r, "t-l", t, junctionFlow(Side::Left, {Side::Down, Side::Right}));
    addFill(r, "t-r", t, junctionFlow(Side::Right, {Side::Down, Side::Left}));
    addFill(r, "t-d", t, junctionFlow(Side::Down, {Side::Left, Side::Right}));

    // Four-way: open on every side.
    addPieceSet(r, "4watbase", four);
    addFill(r, "4w-l", four, junctionFlow(Side::Left, {Side::Down, Side::Right, Side::Up}));
    addFill(r, "4w-r", four, junctionFlow(Side::Right, {Side::Down, Side::Left, Side::Up}));
    addFill(r, "4w-d", four, junctionFlow(Side::Down, {Side::Left, Side::Right, Side::Up}));
    addFill(r, "4w-u", four, junctionFlow(Side::Up, {Side::Left, Side::Right, Side::Down}));

    // L: open left and down.
    addPieceSet(r, "lbase", l);
    addFill(r, "l-l", l, alongFlow(bendLeftDown()));
    addFill(r, "l-d", l, alongFlow(reversed(bendLeftDown())));

    // Straight: open up and down; its clips also fill the double straight's upper channel.
    addPieceSet(r, "straightbase", straight);
    addFill(r, "s-u", straight, alongFlow(line(edge(Side::Up), edge(Side::Down))));
    addFill(r, "s-d", straight, alongFlow(line(edge(Side::Down), edge(Side::Up))));

    // Double straight: 1 is the left-right channel, 2 the up-down one.
    addChannelImages(r, "straightbackbase", dS, 1u << 0, 1u << 1);
    addFill(r, "sb-l", dS, alongFlow(line(edge(Side::Left), edge(Side::Right)), 0));
    addFill(r, "sb-r", dS, alongFlow(line(edge(Side::Right), edge(Side::Left)), 0));

    // Double L: 1 is the right-down bend, 2 the left-up one.
    addChannelImages(r, "doublelbase", dL, 1u << 1, 1u << 0);
    addFill(r, "dl-l", dL, alongFlow(bendLeftUp(), 0));
    addFill(r, "dl-u", dL, alongFlow(reversed(bendLeftUp()), 0));
    addFill(r, "dl-d", dL, alongFlow(bendDownRight(), 1));
    addFill(r, "dl-r", dL, alongFlow(reversed(bendDownRight()), 1));

    // Dead end: open right only, closed by a cap.
    addPieceSet(r, "deadendbase", dead);
    addFill(r, "de-r", dead, alongFlow(line(edge(Side::Right), {70, kMid})));

    // Start: the water wells up in the tank under the valve and leaves downwards.
    addPieceSet(r, "startbase", start);
    {
        Flow f;
        f.pools.push_back({kTankCentre, 28, kTankCentre, 0, 0.45});
        f.branches.push_back({line({kMid, 68}, edge(Side::Down)), 0.35, 1});
        addFill(r, "st-g", start, f);
    }
    r.add("pipe_start_valve_bg", 56, 56, [](cairo_t* cr, int) { drawValve(cr); });

    // Finish: the water comes in from above, fills the goal and passes on downwards.
    addPieceSet(r, "finishbase", finish);
    {
        Flow f;
        f.branches.push_back({line(edge(Side::Up), {kMid, 38}), 0, 0.3});
        f.pools.push_back({kCentre, 24, {kMid, 36}, 0.25, 0.7});
        f.branches.push_back({line({kMid, 82}, edge(Side::Down)), 0.62, 1});
        addFill(r, "f-g", finish, f);
    }

    // Coin pipe: open up only, into the basin that holds the prize.
    addPieceSet(r, "coinedemptybase", coin);
    {
        Flow f;
        f.branches.push_back({line(edge(Side::Up), {kMid, 36}), 0, 0.35});
        f.pools.push_back({kBasinCentre, 30, {kMid, 34}, 0.3, 1});
        addFill(r, "co_u", coin, f);
    }
    Texture& coinAnim = r.addSequence("coin_anim", 72, 72, kPrizeFrames, drawCoinPrize);
    coinAnim.preview = {0, 2, 9, 14};
    Texture& qmark = r.addSequence("qmark_anim", 72, 72, kPrizeFrames, drawQuestionPrize);
    qmark.preview = {0, 4, 9, 14};
    r.add("obj_coin_dirt", 96, 76, [](cairo_t* cr, int) { drawDirt(cr); });
    // Shown only on the map and the play screen (and the editors): decoded for them.
    for (std::size_t i = first; i < r.all().size(); ++i) r.mutableAt(i).group = "board";
}

}  // namespace art
