#pragma once

#include <memory>
#include <vector>

#include "platform/display/Texture.h"

namespace plat {

class Renderer;

// A picture on the native layer, above the display list, placed in native pixels.
class NativeBitmap {
  public:
    NativeBitmap(TexturePtr texture, Rectangle bounds) : _texture(std::move(texture)), _bounds(bounds) {}

    const TexturePtr& texture() const { return _texture; }
    const Rectangle& bounds() const { return _bounds; }
    void setBounds(Rectangle r) { _bounds = r; }
    double x() const { return _bounds.x; }
    double y() const { return _bounds.y; }
    double width() const { return _bounds.width; }
    double height() const { return _bounds.height; }
    void setPosition(double x, double y) { _bounds.x = x, _bounds.y = y; }
    void setSize(double w, double h) { _bounds.width = w, _bounds.height = h; }
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    // Frees the pixels (the bitmap then draws nothing).
    void dispose();

  private:
    TexturePtr _texture;
    Rectangle _bounds;
    bool _visible = true;
};

using NativeBitmapPtr = std::shared_ptr<NativeBitmap>;

// The native layer: bitmaps drawn over everything in the order added, until removed.
class NativeOverlay {
  public:
    // At its own size, with its top-left corner at (x, y).
    NativeBitmapPtr add(TexturePtr texture, double x = 0, double y = 0);
    NativeBitmapPtr add(TexturePtr texture, Rectangle bounds);
    // Removes it from the layer; with `dispose` also frees its pixels.
    void remove(const NativeBitmapPtr& bitmap, bool dispose = false);
    bool contains(const NativeBitmapPtr& bitmap) const;
    std::size_t size() const { return _bitmaps.size(); }
    void clear() { _bitmaps.clear(); }

    void render(Renderer& renderer) const;
    // Changes whenever what the layer draws may have (bitmaps, their place, pixels, visibility).
    std::uint64_t signature() const;

  private:
    std::vector<NativeBitmapPtr> _bitmaps;
};

}  // namespace plat
