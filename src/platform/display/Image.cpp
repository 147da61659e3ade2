#include "platform/display/Image.h"

namespace plat {

Image::Image(TexturePtr texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0, 0xffffff),
      _texture(std::move(texture)) {}

void Image::setTexture(TexturePtr texture) {
    changeTo(_texture, std::move(texture));
}

void Image::readjustSize() {
    if (_texture) setSize(_texture->width(), _texture->height());
}

void Image::render(RenderSupport& support, double parentAlpha) {
    if (!_texture || !_texture->page() || _texture->page()->released()) return;
    double tw = _texture->width(), th = _texture->height();
    if (tw <= 0 || th <= 0) return;
    // The region covers part of the untrimmed frame; stretch that with the image's size.
    Rectangle drawn = _texture->drawnRect();
    double sx = _width / tw, sy = _height / th;
    Rectangle local{drawn.x * sx, drawn.y * sy, drawn.width * sx, drawn.height * sy};
    support.drawQuad(_texture->page(), local, _texture->region(), colors(), parentAlpha * alpha());
}

void Image::dispose() {
    // The texture belongs to its atlas; only our reference goes.
    _texture.reset();
    Quad::dispose();
}

}  // namespace plat
