#pragma once

#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace plat {

// A container whose children show only inside a set of rectangles of its own space (a mask of
// several windows); hits outside them miss. Without rectangles it shows nothing.
class MaskedSprite : public DisplayObjectContainer {
  public:
    const std::vector<Rectangle>& maskRects() const { return _rects; }
    void setMaskRects(std::vector<Rectangle> rects) { _rects = std::move(rects); }

    std::optional<Rectangle> contentBounds(const Matrix& toSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(RenderSupport& support, double parentAlpha) override;

  private:
    std::vector<Rectangle> _rects;
};

}  // namespace plat
