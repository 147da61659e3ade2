#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace plat {

// A texture cut into nine parts by a centre rectangle (in the texture's pixels): corners keep
// their size, edges stretch along one axis, the centre along both. Width and height set the
// size of the whole (corners shrink evenly when the size is below them).
class Scale9Image : public Quad {
  public:
    Scale9Image(TexturePtr texture, Rectangle centre);

    const TexturePtr& texture() const { return _texture; }
    const Rectangle& centre() const { return _centre; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    void render(RenderSupport& support, double parentAlpha) override;
    void dispose() override;

  private:
    TexturePtr _texture;
    Rectangle _centre;
};

using Scale9ImagePtr = std::shared_ptr<Scale9Image>;

}  // namespace plat
