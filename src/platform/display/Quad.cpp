#include "platform/display/Quad.h"

#include <algorithm>
#include <cmath>

namespace plat {

Quad::Quad(double width, double height, std::uint32_t color)
    : _width(std::max(0.0, width)), _height(std::max(0.0, height)) {
    setColor(color);
}

void Quad::setColor(std::uint32_t rgb) {
    QuadColors c;
    c.fill(rgb & 0xffffff);
    changeTo(_colors, c);
}

void Quad::setSize(double width, double height) {
    changeTo(_width, std::max(0.0, width));
    changeTo(_height, std::max(0.0, height));
}

std::optional<Rectangle> Quad::contentBounds(const Matrix& toSpace) const {
    return toSpace.transformRect({0, 0, _width, _height});
}

void Quad::render(RenderSupport& support, double parentAlpha) {
    support.drawQuad(nullptr, {0, 0, _width, _height}, {}, _colors, parentAlpha * alpha());
}

bool Quad::getTweenValue(std::string_view property, double& out) const {
    if (property == "color") {
        out = color();
        return true;
    }
    return DisplayObject::getTweenValue(property, out);
}

bool Quad::setTweenValue(std::string_view property, double value) {
    if (property == "color") {
        setColor(static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 0xffffffL)));
        return true;
    }
    return DisplayObject::setTweenValue(property, value);
}

}  // namespace plat
