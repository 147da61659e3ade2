#pragma once

#include <algorithm>
#include <cmath>

#include "platform/display/Texture.h"

// Sizing rules the slice and tile images share.
namespace plat::slice {

// A size set in the parent's space, back in the object's own units.
inline double unscaled(double v, double scale) {
    double s = std::abs(scale);
    return std::max(0.0, s > 0 ? v / s : v);
}

inline bool drawable(const TexturePtr& t) {
    return t && t->page() && !t->page()->released();
}

// Splits `size` into caps and a middle: caps keep their size until they no longer fit, then
// shrink together.
inline void split(double size, double first, double last, double& a, double& mid, double& b) {
    double caps = first + last;
    if (size >= caps) {
        a = first, b = last, mid = size - caps;
    } else {
        double k = caps > 0 ? size / caps : 0;
        a = first * k, b = last * k, mid = 0;
    }
}

}  // namespace plat::slice
