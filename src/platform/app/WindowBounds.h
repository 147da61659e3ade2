#pragma once

namespace plat {

// Where a window may stand on a display, in window points: the display's usable area (the
// desktop less panels and docks) less the frame the window manager draws around the window.
// Pure arithmetic, so the rules can be tested without a display.
struct WindowBounds {
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    struct Frame {
        int top = 0, left = 0, bottom = 0, right = 0;
    };

    // The usable area, in points, and the window manager's frame (zero when it draws none).
    WindowBounds(int usableX, int usableY, int usableWidth, int usableHeight, Frame frame);
    WindowBounds(int usableX, int usableY, int usableWidth, int usableHeight)
        : WindowBounds(usableX, usableY, usableWidth, usableHeight, Frame{0, 0, 0, 0}) {}

    // The largest client area a window can have there.
    Size room() const;
    // The size a window opens at. Asked for none (0): 9:16, as tall as the room allows. A size
    // asked for keeps its shape, made smaller as a whole when it does not fit.
    Size startSize(int width, int height) const;
    // A window resized beyond the room is cut back to it, each side on its own: its new shape
    // is the player's.
    Size clamp(int width, int height) const;
    // Whether the window's client area fits the room.
    bool fits(int width, int height) const;
    // The client area's top-left corner that centres a window of this size in the room.
    void centre(int width, int height, int& x, int& y) const;
    // The nearest client position at which the window lies wholly inside the room (its own
    // position when it already does).
    void keepInside(int width, int height, int& x, int& y) const;

  private:
    // The shape made as large as the room allows.
    Size scaledToRoom(int width, int height) const;

    int _x, _y, _width, _height;
    Frame _frame;
};

}  // namespace plat
