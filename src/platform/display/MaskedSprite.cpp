#include "platform/display/MaskedSprite.h"

#include <algorithm>

#include "platform/display/RenderSupport.h"

namespace plat {

std::optional<Rectangle> MaskedSprite::contentBounds(const Matrix& toSpace) const {
    auto content = DisplayObjectContainer::contentBounds(toSpace);
    if (!content) return content;
    std::optional<Rectangle> out;
    for (const Rectangle& r : _rects) {
        const Rectangle window = toSpace.transformRect(r);
        const double l = std::max(content->x, window.x), t = std::max(content->y, window.y);
        const double rt = std::min(content->right(), window.right()), b = std::min(content->bottom(), window.bottom());
        if (rt <= l || b <= t) continue;
        const Rectangle part{l, t, rt - l, b - t};
        out = out ? out->united(part) : part;
    }
    return out;
}

DisplayObject* MaskedSprite::hitTest(Point local) {
    for (const Rectangle& r : _rects)
        if (r.contains(local.x, local.y)) return DisplayObjectContainer::hitTest(local);
    return nullptr;
}

void MaskedSprite::render(RenderSupport& support, double parentAlpha) {
    // Each window draws the children clipped to it; the windows do not overlap.
    for (const Rectangle& r : _rects) {
        if (r.isEmpty()) continue;
        support.pushClipRect(r);
        DisplayObjectContainer::render(support, parentAlpha);
        support.popClipRect();
    }
}

}  // namespace plat
