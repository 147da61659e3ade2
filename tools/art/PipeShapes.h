// One routine draws every pipe piece and its water: a piece is a set of tubes and round chambers,
// each on a water channel; a fill is a set of timed branches and pools of water along them.
#pragma once

#include <vector>

#include "Draw.h"

namespace art::pipe {

inline constexpr double kTile = 120;
inline constexpr double kMid = 60;
inline constexpr double kBody = 50;     // tube width inside its outline
inline constexpr double kLine = 4;      // outline width
inline constexpr double kChannel = 24;  // the groove the water runs in
inline constexpr int kFillFrames = 30;

enum class Side { Left, Right, Up, Down };

struct Point {
    double x = 0, y = 0;
};
using Polyline = std::vector<Point>;

Point edge(Side s);
Polyline line(Point a, Point b);
// Arc around `c` from angle a0 to a1 (radians, cairo's clockwise-from-x convention).
Polyline arc(Point c, double r, double a0, double a1);
Polyline reversed(Polyline p);

enum class ChamberKind { Hub, Tank, Goal, Basin, Node, Cap };

struct Tube {
    Polyline path;
    int channel = 0;
    int layer = 0;  // higher layers pass over lower ones
};

struct Chamber {
    ChamberKind kind = ChamberKind::Hub;
    Point c;
    double r = 30;      // outer radius of the body
    double inner = 16;  // radius of the water-holding interior; 0 for a solid cap
    int channel = 0;
    int layer = 0;
};

struct Flange {
    Side side = Side::Left;
    int channel = 0;
    int layer = 0;
};

struct Piece {
    std::vector<Tube> tubes;
    std::vector<Chamber> chambers;
    std::vector<Flange> flanges;
};

// Colours of one rendering of a piece: the normal look, the red warning, the white replay glow.
struct Palette {
    Color line, body, light, shade, groove, grooveShade, flange, flangeLight, flangeShade;
    Color rim, rimLight, rimShade;        // chambers: the start's tank and the level node
    Color basin, basinLight, basinShade;  // the coin pipe's basin
    bool plate = false;                   // the faint tile plate behind the piece
    double halo = 0;                      // soft outer glow (the replay image)
};
const Palette& normalPalette();
const Palette& redPalette();
const Palette& glowPalette();

inline constexpr unsigned kAllChannels = ~0u;
// Draws the piece's channels in `channels` (a bit per channel); channels left out are not drawn,
// and where they pass over a drawn channel they are cut out of it.
void drawPiece(cairo_t* cr, const Piece& piece, const Palette& palette, unsigned channels = kAllChannels);

struct Branch {
    Polyline path;
    double t0 = 0, t1 = 1;  // share of the fill during which the water runs along it
    int channel = 0;
};

struct Pool {
    Point c;
    double r = 0;  // the chamber's interior radius
    Point from;    // where the water comes in
    double t0 = 0, t1 = 1;
    int channel = 0;
};

struct Flow {
    std::vector<Branch> branches;
    std::vector<Pool> pools;
};

// Water of the flow at `progress` (0 nothing, 1 full), inside the piece's grooves only.
void drawWater(cairo_t* cr, const Piece& piece, const Flow& flow, double progress, int frame);

// Fill frame i of n: frame 0 holds no water, the last frame is full.
inline double fillProgress(int frame, int frames) {
    return frames > 1 ? double(frame) / (frames - 1) : 1.0;
}

// The blue water look, for pools and water elsewhere (the level node, the fish tanks).
void fillWaterDisc(cairo_t* cr, double cx, double cy, double r);

}  // namespace art::pipe
