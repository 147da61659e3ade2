#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/app/NativeOverlay.h"
#include "platform/core/Clock.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/geom/Geometry.h"
#include "platform/input/TouchProcessor.h"

namespace plat {

struct AppOptions {
    std::string title = "Quillmere";
    // No window: frames are drawn into memory. Unset: headless when QM_HEADLESS=1 or SDL's video
    // driver is "dummy" or "offscreen".
    std::optional<bool> headless;
    // Native size in pixels. 0: a 9:16 window as tall as the desktop allows (headless: 720 x
    // 1280). QM_WINDOW_SIZE=WxH overrides it for windows. A window never opens larger than the
    // display's usable area, nor is it let grow past it; a size that does not fit keeps its shape.
    int width = 0, height = 0;
    // The stage is this wide; its height follows the native aspect at the start.
    double designWidth = 720;
    // How the stage fits the native size: whole, with bars where a resized window's shape
    // differs from the stage's.
    ScaleMode scaleMode = ScaleMode::ShowAll;
    bool vsync = true;
    // Frames advance the clock by exactly what frame() is given (tests); otherwise by real time.
    bool virtualClock = false;
    // A stalled frame advances the clock by at most this (a laptop waking from sleep).
    double maxFrameMs = 1000;
    // Presents per second at most (vsync keeps to the display's own rate below this).
    double maxFps = 60;
    // Headless: every frame the loop would skip is drawn all the same and compared with the last
    // one drawn; a difference is logged and counted (tests catch changes the display list missed).
    bool checkSkippedFrames = false;
    // Only the parts of the picture that changed are drawn again (the renderer keeps the last
    // frame's quads). Unset: on with a software renderer, whose output keeps its pixels. With
    // checkSkippedFrames, each such frame is compared with a full drawing as well.
    std::optional<bool> partialRedraw;
    // A window draws with SDL's software renderer when OpenGL would only run on a software
    // rasteriser (no GPU): it draws the few changed parts faster than a rasteriser redraws the
    // whole. SDL_RENDER_DRIVER, when set, chooses instead.
    bool preferSoftwareWithoutGpu = true;
};

// The program's window (or headless surface), its stage and its frame loop: each frame polls
// input, advances the main clock (timers, delayed calls, tweens, clips, frame handlers, end-of-frame
// work), then draws the stage and the native overlay and presents, but only when something
// drawn changed (the stage's redraw flag, a texture's pixels, fonts, the overlay, the window).
// Between frames the loop sleeps until input or the clock's next due work. Notices on the
// application: "activate" and "deactivate" (focus and minimising), "exitRequested" (the first
// exit(), from any cause: a closed window, SIGTERM or SIGINT, the game's own exit), "exiting"
// (the loop has ended).
class Application : public EventDispatcher {
  public:
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string EXIT_REQUESTED = "exitRequested";
    static inline const std::string EXITING = "exiting";

    // The running application, or nullptr.
    static Application* current();
    // The version set at build time.
    static std::string version();

    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts SDL, the window or the headless surface, the renderer and the stage.
    bool init(const AppOptions& options = {});
    void shutdown();
    bool isRunning() const { return _renderer != nullptr; }
    bool isHeadless() const { return _headless; }
    const AppOptions& options() const { return _options; }

    Stage& stage() { return *_stage; }
    const std::shared_ptr<Stage>& sharedStage() const { return _stage; }
    Renderer& renderer() { return *_renderer; }
    TouchProcessor& touches() { return *_touches; }
    NativeOverlay& nativeOverlay() { return _overlay; }
    // The window (null when headless).
    SDL_Window* window() const { return _window; }

    // The full native size in pixels (window output or headless surface).
    int nativeWidth() const;
    int nativeHeight() const;
    // Where the stage is drawn, in native pixels.
    const Rectangle& viewport() const { return _viewport; }
    void setViewport(const Rectangle& r) {
        _viewport = r;
        requestRedraw();
    }
    ScaleMode scaleMode() const { return _options.scaleMode; }
    void setScaleMode(ScaleMode mode);
    // Fits the stage rectangle into the native size by the scale mode.
    void fitViewport();
    Point nativeToStage(Point native) const;
    Point stageToNative(Point design) const;

    // Runs frames until exit() and returns the exit code.
    int run();
    // One frame: input, clock by `elapsedMs` (capped unless on the virtual clock), then draw and
    // present if anything drawn changed and the window is shown. Returns whether it drew.
    bool frame(double elapsedMs);
    void pollEvents();
    void handleEvent(const SDL_Event& e);
    // Draws the stage and the overlay now (the frame is then current); `full` redraws every
    // pixel even when only parts changed.
    void renderFrame(bool full = false);
    void present();
    // Whether the next frame has anything new to draw.
    bool needsRedraw() const;
    // The next frame draws whatever happens (window exposed, renderer state lost).
    void requestRedraw() { _redrawRequested = true; }
    // Frames drawn since init (skipped frames not counted).
    std::uint64_t framesDrawn() const { return _framesDrawn; }
    // With checkSkippedFrames: skipped frames whose picture differed from the last one drawn.
    std::uint64_t staleSkips() const { return _staleSkips; }
    // Milliseconds the loop may sleep after a frame before the clock needs the next one.
    double idleMs() const;
    // Wakes the frame loop from its sleep; safe from any thread.
    static void wake();

    // Asks the loop to end after this frame; the first request is told at once ("exitRequested").
    void exit(int code = 0);
    bool exitRequested() const { return _exitRequested; }
    bool isActive() const { return _active; }
    // Minimised or hidden: nothing is drawn.
    bool isShown() const { return !_minimized && !_hidden; }
    void setKeepAwake(bool on);
    bool keepAwake() const { return _keepAwake; }

    // Sends a key as if pressed: a cancelable key-down on the stage (Back, unless prevented,
    // ends the application). Returns false when a handler prevented the default.
    bool pressKey(unsigned keyCode, unsigned charCode = 0);
    void releaseKey(unsigned keyCode, unsigned charCode = 0);
    // The key code handlers see for an SDL key (Escape and AC Back give the Back code).
    static unsigned keyCodeOf(SDL_Keycode key);

    // The last frame drawn: a copy in RGBA32 (caller frees), or written as PNG.
    SDL_Surface* captureFrame() const;
    bool saveFrame(const std::string& path) const;
    // Statistics of the last frame drawn.
    const Renderer::Stats& lastFrameStats() const { return _lastStats; }

  private:
    void setActive(bool on);
    void onWindowResized();
    // Keeps the window within its display's usable area: its largest size, and a window already
    // larger or reaching past the area's edge is made smaller and moved back inside. Returns
    // whether it changed the window.
    bool keepWithinDisplay();
    void broadcastEnterFrame(double seconds);
    bool frameAt(double elapsedMs, double sleptMs);
    void checkSkippedFrame();
    void checkPartialFrame();
    // The window's renderer: accelerated unless that would mean a software rasteriser.
    SDL_Renderer* createWindowRenderer();
    std::uint64_t overlaySignature() const;
    // Sleeps until input or `untilMs` from now, whichever comes first.
    void waitForEvents(double untilMs);

    AppOptions _options;
    bool _headless = false;
    bool _ownsVideo = false, _ownsAudio = false;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // headless target
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::shared_ptr<Stage> _stage;
    std::unique_ptr<TouchProcessor> _touches;
    NativeOverlay _overlay;
    Rectangle _viewport;
    bool _exitRequested = false;
    int _exitCode = 0;
    bool _active = true;
    bool _minimized = false;
    bool _hidden = false;
    bool _redrawRequested = true;
    std::uint64_t _drawnPixels = 0, _drawnFonts = 0, _drawnOverlay = 0;
    std::uint64_t _framesDrawn = 0, _staleSkips = 0;
    bool _keepAwake = false;
    bool _mouseDown = false;
    CallId _enterFrameHandler = 0;
    Renderer::Stats _lastStats;
};

}  // namespace plat
