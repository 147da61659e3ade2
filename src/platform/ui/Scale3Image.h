#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace plat {

enum class SliceDirection { Horizontal, Vertical };

// A texture cut into three parts along one axis: two caps of `firstRegionSize` and the rest,
// and a stretchable middle of `secondRegionSize` between them. Across that axis the whole is
// scaled evenly to the height (horizontal) or width (vertical).
class Scale3Image : public Quad {
  public:
    Scale3Image(TexturePtr texture, double firstRegionSize, double secondRegionSize,
                SliceDirection direction = SliceDirection::Horizontal);

    const TexturePtr& texture() const { return _texture; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    void render(RenderSupport& support, double parentAlpha) override;
    void dispose() override;

  private:
    TexturePtr _texture;
    double _first, _second;
    SliceDirection _direction;
};

using Scale3ImagePtr = std::shared_ptr<Scale3Image>;

}  // namespace plat
