#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"

namespace plat::testing {

// Runs the application in-process, headless, on the virtual clock: every step advances the
// main clock by one 60 Hz frame and draws it when anything drawn changed. Frames the loop skips
// are drawn all the same and compared with the last one (AppOptions::checkSkippedFrames), so
// captures are always of the current picture and a change the display list missed is caught:
// each is logged, and the harness hands the count to the stale-frame handler when it ends. Touches and keys
// are injected in stage (design) coordinates through the same paths as real input. Starts from a fresh clock,
// tween engine and animation clock.
class Harness {
  public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;

    struct Options {
        int width = 720, height = 1280;  // native pixels
        double designWidth = 720;
        ScaleMode scaleMode = ScaleMode::NoBorder;
        // Skipped and partial frames are compared with full drawings (off only for benchmarks,
        // which measure the game's own frame).
        bool checkFrames = true;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();

    // Called at the end of a harness that saw stale skipped frames (test support fails the test).
    static void setStaleFrameHandler(std::function<void(std::uint64_t count)> handler);
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Application& app() { return _app; }
    Stage& stage() { return _app.stage(); }
    bool ok() const { return _ok; }

    // Advances `frames` frames, drawing each.
    void step(int frames = 1);
    // Advances by `ms` in whole frames (the last one shortened to land exactly), drawing only
    // the final frame.
    void advance(double ms);

    // Touches at stage coordinates.
    void touchBegin(double x, double y);
    void touchMove(double x, double y);
    void touchEnd(double x, double y);
    void tap(double x, double y);
    // Press at (x0, y0), `steps` moves to (x1, y1) one frame apart, release there.
    void drag(double x0, double y0, double x1, double y1, int steps = 8);
    // A key press and release; returns false when a handler prevented its default.
    bool pressKey(unsigned keyCode);
    // Typing into the focused input.
    void typeText(const std::string& utf8);

    // The display tree as indented lines: class, name, position, size, and flags.
    std::string dumpTree() const;
    // The first object with this name, depth first; nullptr when none.
    DisplayObject* find(const std::string& name) const;

    // A copy of the last drawn frame's pixels.
    struct Frame {
        int width = 0, height = 0;
        std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA, row by row
        std::uint32_t at(int x, int y) const {
            return x >= 0 && y >= 0 && x < width && y < height ? rgba[std::size_t(y) * width + x] : 0;
        }
    };
    Frame frame() const;
    // The last drawn frame.
    bool capturePNG(const std::string& path) const;
    // RGBA (0xRRGGBBAA) of one native pixel of the last frame.
    std::uint32_t pixel(int x, int y) const;
    // The pixel under a stage point.
    std::uint32_t pixelAtStage(double x, double y) const;

  private:
    Application _app;
    bool _ok = false;
};

}  // namespace plat::testing
