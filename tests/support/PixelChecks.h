#pragma once

// Pixel checks of headless captures: counts of pixels of a kind inside a stage rectangle, so a
// test fails when a screen is blank, misplaced or shows stand-ins instead of its art.

#include <cstdint>
#include <functional>
#include <set>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Geometry.h"
#include "platform/testing/Harness.h"

namespace qm::test::pixels {

struct Rgb {
    int r, g, b;
};

inline Rgb rgbOf(std::uint32_t rgba) {
    return {static_cast<int>((rgba >> 24) & 0xff), static_cast<int>((rgba >> 16) & 0xff),
            static_cast<int>((rgba >> 8) & 0xff)};
}

using Kind = std::function<bool(Rgb)>;

inline bool white(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}
inline bool gold(Rgb c) {  // stars and coins
    return c.r > 200 && c.g > 140 && c.b < 110;
}
inline bool cream(Rgb c) {  // the square buttons
    return c.r > 235 && c.g > 215 && c.b > 160 && c.b < 235;
}
inline bool panelBlue(Rgb c) {  // the popup panels
    return c.b > 140 && c.r < 90 && c.g < 130;
}
inline bool buttonGreen(Rgb c) {
    return c.g > 150 && c.r < 140 && c.b < 120;
}
inline bool slate(Rgb c) {  // stars not won
    return c.b > c.r && c.r > 40 && c.r < 130 && c.b < 170 && std::abs(c.g - c.r) < 30;
}

// Pixels of the last frame inside `area` (stage coordinates, drawn 1:1), every `step` pixels.
inline int count(const plat::testing::Harness& h, const plat::Rectangle& area, const Kind& kind,
                 int step = 2) {
    const plat::testing::Harness::Frame f = h.frame();
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); y += step)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); x += step)
            if (kind(rgbOf(f.at(x, y)))) ++n;
    return n;
}

// The share of `area` covered by that kind, 0 to 1.
inline double share(const plat::testing::Harness& h, const plat::Rectangle& area, const Kind& kind) {
    const double samples = std::max(1.0, (area.width / 2) * (area.height / 2));
    return count(h, area, kind) / samples;
}

inline plat::Rectangle boundsOf(const plat::testing::Harness& h, const plat::DisplayObject& object) {
    return object.getBounds(&const_cast<plat::testing::Harness&>(h).stage());
}

// Distinct colours in the frame (a blank or flat frame has a handful).
inline std::size_t colours(const plat::testing::Harness& h) {
    const plat::testing::Harness::Frame f = h.frame();
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < f.rgba.size(); i += 7) seen.insert(f.rgba[i] | 0xff);
    return seen.size();
}

}  // namespace qm::test::pixels
