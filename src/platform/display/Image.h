#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace plat {

// A texture region on screen. The colour (white by default) is multiplied into the texture's
// colours (tint); a negative scale mirrors it. Disposing an image never frees its texture.
class Image : public Quad {
  public:
    explicit Image(TexturePtr texture);

    const TexturePtr& texture() const { return _texture; }
    // Keeps the image's size; call readjustSize to take the new texture's.
    void setTexture(TexturePtr texture);
    void readjustSize();

    void render(RenderSupport& support, double parentAlpha) override;
    void dispose() override;

  private:
    TexturePtr _texture;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace plat
