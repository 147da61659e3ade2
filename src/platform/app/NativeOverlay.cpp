#include "platform/app/NativeOverlay.h"

#include <algorithm>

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

void NativeOverlay::render(Renderer& renderer) const {
    for (auto& b : _bitmaps) {
        if (!b->visible() || !b->texture() || !b->texture()->page()) continue;
        renderer.drawNative(b->texture()->page(), b->texture()->region(), b->bounds());
    }
    renderer.flush();
}

}  // namespace plat
