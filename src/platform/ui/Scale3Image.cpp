#include "platform/ui/Scale3Image.h"

#include "platform/display/RenderSupport.h"
#include "platform/ui/SliceGeometry.h"

namespace plat {

Scale3Image::Scale3Image(TexturePtr texture, double firstRegionSize, double secondRegionSize,
                         SliceDirection direction)
    : Quad(texture ? texture->region().width : 0, texture ? texture->region().height : 0),
      _texture(std::move(texture)),
      _first(std::max(0.0, firstRegionSize)),
      _second(std::max(0.0, secondRegionSize)),
      _direction(direction) {}

void Scale3Image::setWidth(double w) {
    setSize(slice::unscaled(w, scaleX()), _height);
}
void Scale3Image::setHeight(double h) {
    setSize(_width, slice::unscaled(h, scaleY()));
}

void Scale3Image::render(RenderSupport& support, double parentAlpha) {
    if (!slice::drawable(_texture)) return;
    const Rectangle& reg = _texture->region();
    const bool horizontal = _direction == SliceDirection::Horizontal;
    // Along the slicing axis and across it.
    const double along = horizontal ? reg.width : reg.height, across = horizontal ? reg.height : reg.width;
    const double size = horizontal ? _width : _height, thick = horizontal ? _height : _width;
    if (along <= 0 || across <= 0) return;
    const double first = std::min(_first, along), second = std::min(_second, along - first);
    const double third = along - first - second;
    const double k = thick / across;  // caps scale with the thickness
    double d[3];
    slice::split(size, first * k, third * k, d[0], d[1], d[2]);
    const double src[3] = {0, first, first + second}, srcLen[3] = {first, second, third};
    const double a = parentAlpha * alpha();
    double pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] > 0 && srcLen[i] > 0) {
            Rectangle local = horizontal ? Rectangle{pos, 0, d[i], thick} : Rectangle{0, pos, thick, d[i]};
            Rectangle source = horizontal ? Rectangle{reg.x + src[i], reg.y, srcLen[i], reg.height}
                                          : Rectangle{reg.x, reg.y + src[i], reg.width, srcLen[i]};
            support.drawQuad(_texture->page(), local, source, colors(), a);
        }
        pos += d[i];
    }
}

void Scale3Image::dispose() {
    _texture.reset();
    Quad::dispose();
}

}  // namespace plat
