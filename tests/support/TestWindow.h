#pragma once

// A real window on SDL's dummy video driver (one 1024 x 768 display under test), on the virtual
// clock: input goes through SDL's event queue and the frame loop's poll, as a player's would.

#include <SDL.h>

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Clock.h"

namespace qm::test {

class TestWindow {
  public:
    TestWindow(int w, int h) {
        plat::Clock::main().reset();
        plat::AppOptions o;
        o.headless = false;
        o.width = w;
        o.height = h;
        o.virtualClock = true;
        o.vsync = false;
        ok = app.init(o);
        if (ok) frame();  // the window's own start-up events
    }
    ~TestWindow() {
        app.shutdown();
        plat::Clock::main().reset();
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // One frame: the loop polls SDL's queue, then advances and draws.
    void frame() { app.frame(1000.0 / 60); }

    void button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void motion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        SDL_PushEvent(&e);
    }
    // A left click at a window point, then a frame.
    void click(double x, double y) {
        const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, ix, iy);
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ix, iy);
        frame();
    }
    // The player drags the window's edge; the new size arrives through the event queue.
    void resize(int w, int h) {
        SDL_SetWindowSize(app.window(), w, h);
        frame();
        frame();  // a size the application set in turn
    }
    SDL_Rect size() const {
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetWindowPosition(app.window(), &r.x, &r.y);
        SDL_GetWindowSize(app.window(), &r.w, &r.h);
        return r;
    }
    static SDL_Rect display() {
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetDisplayUsableBounds(0, &r);
        return r;
    }
    // The colour of a window pixel of the last frame drawn, as 0xRRGGBB.
    unsigned pixel(int x, int y) const {
        SDL_Surface* s = app.captureFrame();
        if (!s) return 0xdeadbe;
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;  // R, G, B, A
        const unsigned c = (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
        SDL_FreeSurface(s);
        return c;
    }

    plat::Application app;
    bool ok = false;
};

}  // namespace qm::test
