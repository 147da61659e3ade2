#include "platform/app/NativeOverlay.h"

#include <algorithm>
#include <cstring>

#include "platform/display/Renderer.h"

namespace plat {

void NativeBitmap::dispose() {
    // Pixels only it holds (the start-up pictures) are freed; shared ones are only let go.
    if (_texture && _texture.use_count() == 1 && _texture->sharedPage().use_count() == 1 && _texture->page())
        _texture->page()->release();
    _texture.reset();
}

NativeBitmapPtr NativeOverlay::add(TexturePtr texture, double x, double y) {
    double w = texture ? texture->width() : 0, h = texture ? texture->height() : 0;
    return add(std::move(texture), Rectangle{x, y, w, h});
}

NativeBitmapPtr NativeOverlay::add(TexturePtr texture, Rectangle bounds) {
    auto b = std::make_shared<NativeBitmap>(std::move(texture), bounds);
    _bitmaps.push_back(b);
    return b;
}

void NativeOverlay::remove(const NativeBitmapPtr& bitmap, bool dispose) {
    std::erase(_bitmaps, bitmap);
    if (dispose && bitmap) bitmap->dispose();
}

bool NativeOverlay::contains(const NativeBitmapPtr& bitmap) const {
    return std::find(_bitmaps.begin(), _bitmaps.end(), bitmap) != _bitmaps.end();
}

std::uint64_t NativeOverlay::signature() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto bits = [](double d) {
        std::uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        return u;
    };
    for (auto& b : _bitmaps) {
        mix(reinterpret_cast<std::uintptr_t>(b.get()));
        mix(b->visible());
        mix(reinterpret_cast<std::uintptr_t>(b->texture().get()));
        if (b->texture() && b->texture()->page()) mix(b->texture()->page()->version());
        for (double d : {b->x(), b->y(), b->width(), b->height()}) mix(bits(d));
    }
    return h;
}

void NativeOverlay::render(Renderer& renderer) const {
    for (auto& b : _bitmaps) {
        if (!b->visible() || !b->texture() || !b->texture()->page()) continue;
        renderer.drawNative(b->texture()->page(), b->texture()->region(), b->bounds());
    }
    renderer.flush();
}

}  // namespace plat
