// Motifs that recur across textures: coins, stars, locks, power-up icons, bubbles and the fish.
#pragma once

#include "Draw.h"

namespace art {

// A gold coin; `turn` 1 faces the viewer, 0 is edge-on; `shine` in [0, 1] sweeps a glint across,
// negative for none.
void drawCoin(cairo_t* cr, double cx, double cy, double r, double turn = 1, double shine = -1);
void drawRustyCoin(cairo_t* cr, double cx, double cy, double r);
// A five-pointed star: gold when full, a dark hollow when empty.
void drawStar(cairo_t* cr, double cx, double cy, double r, bool full, double rotation = 0);
void drawPadlock(cairo_t* cr, double cx, double cy, double size);
void drawBubble(cairo_t* cr, double cx, double cy, double r, double alpha = 1);
void drawSparkle(cairo_t* cr, double cx, double cy, double r, Color c, double alpha = 1);

// Power-up pictures by type: 0 Freeze, 1 Time, 2 Undo, 3 Cross (the four-way).
void drawPowerUpIcon(cairo_t* cr, int type, double cx, double cy, double size);

// The fish character in a pose; the fish is about 1.3 x `size` wide and `size` high.
struct FishPose {
    double dy = 0;                // vertical offset
    double tilt = 0;              // body rotation
    double squash = 1;            // vertical stretch of the body
    double tail = 0;              // tail swing, -1 to 1
    double fin = 0;               // side fin flap, -1 to 1
    double eyeOpen = 1;           // 0 closed, 1 open, above 1 wide
    double lookX = 0, lookY = 0;  // pupils, -1 to 1
    double brow = 0;              // -1 worried (inner ends up), 1 angry (inner ends down), 0 none
    double mouthCurve = 0.6;      // -1 frown, 1 grin
    double mouthOpen = 0;         // 0 closed, 1 wide open
    bool happyEyes = false;       // closed eyes as arcs
    bool deadEyes = false;        // crosses
    double blush = 0;
    double redness = 0;  // angry face colour
    double pale = 0;     // sad, washed-out colour
    double tear = -1;    // position of a falling tear, negative for none
    double sweat = 0;
};
void drawFish(cairo_t* cr, double cx, double cy, double size, const FishPose& pose);

}  // namespace art
