#include "platform/ui/Scale9Image.h"

#include "platform/display/RenderSupport.h"
#include "platform/ui/SliceGeometry.h"

namespace plat {

Scale9Image::Scale9Image(TexturePtr texture, Rectangle centre)
    : Quad(texture ? texture->region().width : 0, texture ? texture->region().height : 0),
      _texture(std::move(texture)),
      _centre(centre) {}

void Scale9Image::setWidth(double w) {
    setSize(slice::unscaled(w, scaleX()), _height);
}
void Scale9Image::setHeight(double h) {
    setSize(_width, slice::unscaled(h, scaleY()));
}

void Scale9Image::render(RenderSupport& support, double parentAlpha) {
    if (!slice::drawable(_texture)) return;
    const Rectangle& reg = _texture->region();
    const double tw = reg.width, th = reg.height;
    Rectangle c = _centre;
    c.x = std::clamp(c.x, 0.0, tw);
    c.y = std::clamp(c.y, 0.0, th);
    c.width = std::clamp(c.width, 0.0, tw - c.x);
    c.height = std::clamp(c.height, 0.0, th - c.y);
    const double srcX[3] = {0, c.x, c.right()}, srcW[3] = {c.x, c.width, tw - c.right()};
    const double srcY[3] = {0, c.y, c.bottom()}, srcH[3] = {c.y, c.height, th - c.bottom()};
    double dw[3], dh[3];
    slice::split(_width, srcW[0], srcW[2], dw[0], dw[1], dw[2]);
    slice::split(_height, srcH[0], srcH[2], dh[0], dh[1], dh[2]);
    const double a = parentAlpha * alpha();
    double y = 0;
    for (int row = 0; row < 3; ++row) {
        double x = 0;
        for (int col = 0; col < 3; ++col) {
            if (dw[col] > 0 && dh[row] > 0 && srcW[col] > 0 && srcH[row] > 0)
                support.drawQuad(_texture->page(), {x, y, dw[col], dh[row]},
                                 {reg.x + srcX[col], reg.y + srcY[row], srcW[col], srcH[row]}, colors(), a);
            x += dw[col];
        }
        y += dh[row];
    }
}

void Scale9Image::dispose() {
    _texture.reset();
    Quad::dispose();
}

}  // namespace plat
