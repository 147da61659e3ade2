#include "platform/app/WindowBounds.h"

#include <algorithm>
#include <cmath>

namespace plat {

WindowBounds::WindowBounds(int usableX, int usableY, int usableWidth, int usableHeight, Frame frame)
    : _x(usableX), _y(usableY), _width(usableWidth), _height(usableHeight), _frame(frame) {}

WindowBounds::Size WindowBounds::room() const {
    return {std::max(1, _width - _frame.left - _frame.right), std::max(1, _height - _frame.top - _frame.bottom)};
}

WindowBounds::Size WindowBounds::startSize(int width, int height) const {
    if (width <= 0 || height <= 0) return scaledToRoom(9, 16);
    if (fits(width, height)) return {width, height};
    return scaledToRoom(width, height);
}

WindowBounds::Size WindowBounds::scaledToRoom(int width, int height) const {
    const Size r = room();
    const double scale = std::min(double(r.width) / width, double(r.height) / height);
    // Rounded down (past float noise), so the shape may lose a point but never spills over.
    auto down = [scale](int v) { return static_cast<int>(std::floor(v * scale + 1e-6)); };
    return {std::clamp(down(width), 1, r.width), std::clamp(down(height), 1, r.height)};
}

WindowBounds::Size WindowBounds::clamp(int width, int height) const {
    const Size r = room();
    return {std::clamp(width, 1, r.width), std::clamp(height, 1, r.height)};
}

bool WindowBounds::fits(int width, int height) const {
    const Size r = room();
    return width <= r.width && height <= r.height;
}

void WindowBounds::centre(int width, int height, int& x, int& y) const {
    const Size r = room();
    x = _x + _frame.left + (r.width - width) / 2;
    y = _y + _frame.top + (r.height - height) / 2;
}

void WindowBounds::keepInside(int width, int height, int& x, int& y) const {
    const Size r = room();
    const int left = _x + _frame.left, top = _y + _frame.top;
    x = std::clamp(x, left, left + std::max(0, r.width - width));
    y = std::clamp(y, top, top + std::max(0, r.height - height));
}

}  // namespace plat
