#include "platform/ui/TiledImage.h"

#include "platform/display/RenderSupport.h"
#include "platform/ui/SliceGeometry.h"

namespace plat {

TiledImage::TiledImage(TexturePtr texture, double width, double height, double textureScale)
    : Quad(width, height), _texture(std::move(texture)), _scale(textureScale > 0 ? textureScale : 1) {}

void TiledImage::setWidth(double w) {
    setSize(slice::unscaled(w, scaleX()), _height);
}
void TiledImage::setHeight(double h) {
    setSize(_width, slice::unscaled(h, scaleY()));
}

void TiledImage::render(RenderSupport& support, double parentAlpha) {
    if (!slice::drawable(_texture)) return;
    const Rectangle& reg = _texture->region();
    const double tw = reg.width * _scale, th = reg.height * _scale;
    if (tw <= 0 || th <= 0) return;
    const double a = parentAlpha * alpha();
    for (double y = 0; y < _height; y += th) {
        const double h = std::min(th, _height - y);
        for (double x = 0; x < _width; x += tw) {
            const double w = std::min(tw, _width - x);
            Rectangle local{x, y, w, h};
            if (!support.isVisibleRect(local)) continue;
            support.drawQuad(_texture->page(), local, {reg.x, reg.y, w / _scale, h / _scale}, colors(), a);
        }
    }
}

void TiledImage::dispose() {
    _texture.reset();
    Quad::dispose();
}

}  // namespace plat
