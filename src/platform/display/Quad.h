#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"
#include "platform/display/RenderSupport.h"

namespace plat {

// A flat rectangle of colour (0xRRGGBB), optionally with a colour per corner. Setting width or
// height scales it like any object; setSize changes the rectangle itself.
class Quad : public DisplayObject {
  public:
    Quad(double width, double height, std::uint32_t color = 0xffffff);

    std::uint32_t color() const { return _colors[0]; }
    // Sets every corner.
    void setColor(std::uint32_t rgb);
    // Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    std::uint32_t vertexColor(int corner) const { return _colors[corner & 3]; }
    void setVertexColor(int corner, std::uint32_t rgb) { changeTo(_colors[corner & 3], rgb & 0xffffff); }

    // The rectangle's own size, unscaled.
    double naturalWidth() const { return _width; }
    double naturalHeight() const { return _height; }
    void setSize(double width, double height);

    std::optional<Rectangle> contentBounds(const Matrix& toSpace) const override;
    void render(RenderSupport& support, double parentAlpha) override;

    // Adds "color" (0xRRGGBB) to the tweenable properties.
    bool getTweenValue(std::string_view property, double& out) const override;
    bool setTweenValue(std::string_view property, double value) override;

  protected:
    const QuadColors& colors() const { return _colors; }

    double _width, _height;

  private:
    QuadColors _colors{};
};

using QuadPtr = std::shared_ptr<Quad>;

}  // namespace plat
