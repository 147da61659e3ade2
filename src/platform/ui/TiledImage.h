#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace plat {

// A texture region repeated over a size, from the top-left; the last row and column are cut.
class TiledImage : public Quad {
  public:
    TiledImage(TexturePtr texture, double width, double height, double textureScale = 1);

    const TexturePtr& texture() const { return _texture; }
    double textureScale() const { return _scale; }
    void setTextureScale(double s) { changeTo(_scale, s > 0 ? s : 1); }
    void setWidth(double w) override;
    void setHeight(double h) override;

    void render(RenderSupport& support, double parentAlpha) override;
    void dispose() override;

  private:
    TexturePtr _texture;
    double _scale;
};

using TiledImagePtr = std::shared_ptr<TiledImage>;

}  // namespace plat
