#include "platform/geom/Geometry.h"

#include <numbers>

namespace plat {

Rectangle fitRectangle(const Rectangle& inner, const Rectangle& outer, ScaleMode mode) {
    if (inner.width <= 0 || inner.height <= 0)
        return {outer.x + outer.width / 2, outer.y + outer.height / 2, 0, 0};
    double sx = outer.width / inner.width, sy = outer.height / inner.height;
    double s = mode == ScaleMode::NoBorder ? std::max(sx, sy) : std::min(sx, sy);
    double w = inner.width * s, h = inner.height * s;
    return {outer.x + (outer.width - w) / 2, outer.y + (outer.height - h) / 2, w, h};
}

double normalizeAngle(double r) {
    constexpr double pi = std::numbers::pi;
    if (!std::isfinite(r)) return 0;
    r = std::fmod(r, 2 * pi);
    if (r < -pi) r += 2 * pi;
    if (r > pi) r -= 2 * pi;
    return r;
}

}  // namespace plat
