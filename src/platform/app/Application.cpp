#include "platform/app/Application.h"

#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/app/ResizeEvent.h"
#include "platform/app/WindowBounds.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/LoopWake.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/TextFocus.h"
#include "platform/sound/SdlSoundBackend.h"
#include "platform/text/FontRegistry.h"

namespace plat {

namespace {
Application* g_current = nullptr;
// The event that wakes the loop's sleep from other threads; one at a time is enough.
std::atomic<Uint32> g_wakeEvent{0};
std::atomic<bool> g_wakePending{false};

bool envIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

bool headlessFromEnvironment() {
    return envIs("QM_HEADLESS", "1") || envIs("SDL_VIDEODRIVER", "dummy") ||
           envIs("SDL_VIDEODRIVER", "offscreen");
}

// Child indices from the stage down: sorted, these give the order of a walk of the tree.
std::vector<int> treePath(const DisplayObject& o) {
    std::vector<int> path;
    for (const DisplayObject* node = &o; node->parent(); node = node->parent())
        path.push_back(node->parent()->getChildIndex(node));
    std::reverse(path.begin(), path.end());
    return path;
}

// The objects on `stage` listening for the frame event (the stage too), in the order a walk of
// the tree from the stage meets them. Found through the dispatchers' registry rather than by
// asking every object on the stage.
void collectEnterFrame(Stage& stage, std::vector<DisplayObjectPtr>& out) {
    std::vector<std::pair<std::vector<int>, DisplayObject*>> found;
    for (EventDispatcher* d : EventDispatcher::listening(EnterFrameEvent::ENTER_FRAME)) {
        auto* o = dynamic_cast<DisplayObject*>(d);
        if (o && o->stage() == &stage) found.emplace_back(treePath(*o), o);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [path, o] : found) out.push_back(o->shared_from_this());
}

// A device OpenGL could draw on: a DRM render node, or NVIDIA's own driver.
bool gpuDevicePresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// The GL_RENDERER string of an OpenGL renderer's context ("" for others).
std::string glRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool isSoftwareRasteriser(const std::string& gl) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (gl.find(name) != std::string::npos) return true;
    return false;
}

// The usable area of a display and the frame the window manager draws around `window` (none
// known yet, or no window: no frame).
WindowBounds boundsOf(SDL_Window* window, int display) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        if (SDL_GetDisplayBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            usable = {0, 0, 1280, 800};
    WindowBounds::Frame frame;
    if (!window || SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = {};
    return WindowBounds(usable.x, usable.y, usable.w, usable.h, frame);
}

// The pages' pixel format for a window: the window surface's channel order when SDL's software
// renderer draws into it (its blitter is fast only between surfaces of one order), else RGBA32.
Uint32 pagePixelFormatFor(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!window || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return SDL_PIXELFORMAT_RGBA32;
    const SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!out || out->format->BytesPerPixel != 4) return SDL_PIXELFORMAT_RGBA32;
    const SDL_PixelFormat& f = *out->format;
    if (f.Rmask == 0x00ff0000 && f.Gmask == 0x0000ff00 && f.Bmask == 0x000000ff) return SDL_PIXELFORMAT_ARGB8888;
    if (f.Rmask == 0x000000ff && f.Gmask == 0x0000ff00 && f.Bmask == 0x00ff0000) return SDL_PIXELFORMAT_ABGR8888;
    return SDL_PIXELFORMAT_RGBA32;
}

bool hearsEnterFrame(const Stage& stage) {
    for (EventDispatcher* d : EventDispatcher::listening(EnterFrameEvent::ENTER_FRAME)) {
        auto* o = dynamic_cast<DisplayObject*>(d);
        if (o && o->stage() == &stage) return true;
    }
    return false;
}
}  // namespace

Application* Application::current() {
    return g_current;
}

std::string Application::version() {
    return QM_VERSION;
}

Application::Application() = default;

Application::~Application() {
    shutdown();
}

bool Application::init(const AppOptions& options) {
    if (isRunning()) return true;
#ifdef __GLIBC__
    // Pictures come and go in blocks of megabytes, decoded on worker threads and freed on this
    // one: each goes to the system and back on its own, instead of glibc raising its threshold
    // after the first and keeping every later one in its heaps once freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    _options = options;
    _headless = options.headless.value_or(headlessFromEnvironment());
    _exitRequested = false;
    _active = true;

    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 && _headless) {
            // No display at all: the dummy driver still gives events and text input.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        _ownsVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (!_ownsVideo && !_headless) {
            Log::line(std::string("Application: SDL video failed: ") + SDL_GetError());
            return false;
        }
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            _ownsAudio = true;
        else
            Log::line(std::string("Application: no audio: ") + SDL_GetError());
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

    int w = options.width, h = options.height;
    if (_headless) {
        if (w <= 0 || h <= 0) w = 720, h = 1280;
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        _sdlRenderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
    } else {
        if (const char* s = std::getenv("QM_WINDOW_SIZE")) {
            int ew = 0, eh = 0;
            if (std::sscanf(s, "%dx%d", &ew, &eh) == 2 && ew > 0 && eh > 0) w = ew, h = eh;
        }
        // Within the usable desktop; the frame is known once the window exists (below).
        const WindowBounds desktop = boundsOf(nullptr, 0);
        const WindowBounds::Size size = desktop.startSize(w, h);
        int x = 0, y = 0;
        desktop.centre(size.width, size.height, x, y);
        _window = SDL_CreateWindow(options.title.c_str(), x, y, size.width, size.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            Log::line(std::string("Application: no window: ") + SDL_GetError());
            shutdown();
            return false;
        }
        if (w > 0 && h > 0 && (size.width != w || size.height != h))
            Log::line("Application: a " + std::to_string(w) + "x" + std::to_string(h) +
                      " window does not fit the desktop; opened at " + std::to_string(size.width) + "x" +
                      std::to_string(size.height));
        // With the window manager's frame the window may not fit after all: smaller, same shape.
        const WindowBounds framed = boundsOf(_window, std::max(0, SDL_GetWindowDisplayIndex(_window)));
        if (!framed.fits(size.width, size.height)) {
            const WindowBounds::Size fitted = framed.startSize(size.width, size.height);
            SDL_SetWindowSize(_window, fitted.width, fitted.height);
            framed.centre(fitted.width, fitted.height, x, y);
            SDL_SetWindowPosition(_window, x, y);
        }
        keepWithinDisplay();
        _sdlRenderer = createWindowRenderer();
    }
    if (!_sdlRenderer) {
        Log::line(std::string("Application: no renderer: ") + SDL_GetError());
        shutdown();
        return false;
    }
    TexturePage::setPixelFormat(_headless ? Uint32(SDL_PIXELFORMAT_RGBA32) : pagePixelFormatFor(_window, _sdlRenderer));
    _renderer = std::make_unique<Renderer>(_sdlRenderer);
    _renderer->setRetained(options.partialRedraw.value_or(_renderer->isSoftware()));
    TexturePage::setMainRenderer(_sdlRenderer);
    if (!_headless) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(_sdlRenderer, &info) == 0)
            Log::line(std::string("Application: renderer ") + info.name +
                      ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "") + ", " +
                      std::to_string(nativeWidth()) + "x" + std::to_string(nativeHeight()) + ", pages in " +
                      SDL_GetPixelFormatName(TexturePage::pixelFormat()) + ", window in " +
                      SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(_window)));
    }

    double designW = options.designWidth > 0 ? options.designWidth : 720;
    double designH = designW * double(nativeHeight()) / std::max(1, nativeWidth());
    _stage = std::make_shared<Stage>(designW, designH);
    _touches = std::make_unique<TouchProcessor>(*_stage);
    fitViewport();
    _enterFrameHandler =
        Clock::main().addFrameHandler([this](double ms) { broadcastEnterFrame(ms / 1000.0); }, this, nullptr,
                                      [this] { return _stage && hearsEnterFrame(*_stage); });
    if (!g_wakeEvent) {
        Uint32 type = SDL_RegisterEvents(1);
        if (type != Uint32(-1)) g_wakeEvent = type;
    }
    setFrameLoopWaker(&Application::wake);
    _redrawRequested = true;
    _framesDrawn = _staleSkips = 0;
    if (const char* s = std::getenv("QM_MEMORY_REPORT")) {
        // Where memory goes, logged once after the given seconds (scripts/measure -r).
        Clock::main().callLater(std::atof(s) * 1000, [] {
            TexturePage::Totals t = TexturePage::totals();
            char line[256];
            std::snprintf(line, sizeof line,
                          "Memory: %zu texture pages, %.1f MB of pixels in memory, %.1f MB of GPU copies; "
                          "%.1f MB of decoded sound, %.1f MB of music files streamed",
                          t.pages, t.pixelBytes / 1048576.0, t.copyBytes / 1048576.0,
                          SdlSoundBackend::decodedBytes() / 1048576.0, SdlSoundBackend::streamedBytes() / 1048576.0);
            Log::line(line);
        });
    }
    g_current = this;
    return true;
}

void Application::shutdown() {
    if (g_current == this) {
        g_current = nullptr;
        setFrameLoopWaker(nullptr);
    }
    if (_enterFrameHandler) Clock::main().removeFrameHandler(_enterFrameHandler);
    _enterFrameHandler = 0;
    TextFocus::main().clear();
    _overlay.clear();
    _touches.reset();
    if (_stage) {
        _stage->removeChildren(true);
        _stage.reset();
    }
    _renderer.reset();
    if (_sdlRenderer) {
        // SDL frees the renderer's textures with it; pages must not free them again.
        TexturePage::forgetRenderer(_sdlRenderer);
        SDL_DestroyRenderer(_sdlRenderer);
    }
    _sdlRenderer = nullptr;
    if (_surface) SDL_FreeSurface(_surface);
    _surface = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _ownsAudio = _ownsVideo = false;
    TexturePage::setPixelFormat(SDL_PIXELFORMAT_RGBA32);
}

int Application::nativeWidth() const {
    return _renderer ? _renderer->outputWidth() : 0;
}
int Application::nativeHeight() const {
    return _renderer ? _renderer->outputHeight() : 0;
}

void Application::setScaleMode(ScaleMode mode) {
    _options.scaleMode = mode;
    fitViewport();
}

void Application::fitViewport() {
    if (!_stage || !_renderer) return;
    _renderer->updateOutputSize();
    _viewport = fitRectangle({0, 0, _stage->stageWidth(), _stage->stageHeight()},
                             {0, 0, double(nativeWidth()), double(nativeHeight())}, _options.scaleMode);
    requestRedraw();
}

Point Application::nativeToStage(Point p) const {
    if (!_stage || _viewport.width <= 0 || _viewport.height <= 0) return p;
    return {(p.x - _viewport.x) * _stage->stageWidth() / _viewport.width,
            (p.y - _viewport.y) * _stage->stageHeight() / _viewport.height};
}

Point Application::stageToNative(Point p) const {
    if (!_stage || _stage->stageWidth() <= 0 || _stage->stageHeight() <= 0) return p;
    return {_viewport.x + p.x * _viewport.width / _stage->stageWidth(),
            _viewport.y + p.y * _viewport.height / _stage->stageHeight()};
}

int Application::run() {
    if (!isRunning()) return 1;
    const double freq = double(SDL_GetPerformanceFrequency());
    auto nowMs = [freq] { return double(SDL_GetPerformanceCounter()) * 1000.0 / freq; };
    // Presents keep to the display's refresh (or 60 a second without vsync) at most.
    double interval = 1000.0 / std::max(1.0, _options.maxFps);
    SDL_DisplayMode mode;
    if (_window && SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
        interval = std::max(interval, 1000.0 / mode.refresh_rate);
    double last = nowMs(), lastDraw = last - interval, slept = 0;
    while (!_exitRequested) {
        const double start = nowMs();
        const double elapsed = start - last;
        last = start;
        // Time the loop chose to sleep is real time for the clock, not a stall to cap.
        if (frameAt(elapsed, slept)) lastDraw = start;
        if (_exitRequested) break;
        // Busy: the next frame one interval after this one. Idle: until the clock's next due
        // work or input, never sooner than the interval.
        double due = Clock::main().idleMs();
        if (needsRedraw() && isShown()) due = 0;
        const double after = nowMs();
        double wait = std::max(due, lastDraw + interval - after);
        if (!isShown()) wait = std::max(wait, interval);
        slept = std::max(0.0, wait);
        if (wait > 0) waitForEvents(wait);
        // Input woke us early: still keep to the interval.
        const double early = start + interval - nowMs();
        if (early >= 1) SDL_Delay(static_cast<Uint32>(early));
    }
    dispatchEventWith(EXITING);
    return _exitCode;
}

void Application::waitForEvents(double untilMs) {
    // SDL waits in whole milliseconds; a long idle still wakes now and then to stay responsive
    // to anything that forgot to wake us.
    int ms = std::isfinite(untilMs) ? static_cast<int>(std::ceil(untilMs)) : 1000;
    ms = std::clamp(ms, 1, 1000);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) handleEvent(e);
}

void Application::wake() {
    const Uint32 type = g_wakeEvent.load();
    if (!type || !SDL_WasInit(SDL_INIT_EVENTS) || g_wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = type;
    if (SDL_PushEvent(&e) != 1) g_wakePending = false;
}

double Application::idleMs() const {
    if (!isRunning()) return std::numeric_limits<double>::infinity();
    if (needsRedraw() && isShown()) return 0;
    return Clock::main().idleMs();
}

bool Application::frame(double elapsedMs) {
    return frameAt(elapsedMs, 0);
}

bool Application::frameAt(double elapsedMs, double sleptMs) {
    if (!isRunning()) return false;
    pollEvents();
    double ms = std::max(0.0, elapsedMs);
    if (!_options.virtualClock) ms = std::min(ms, _options.maxFrameMs + sleptMs);
    Clock::main().advance(ms);
    if (!isRunning() || !isShown()) return false;
    if (!needsRedraw()) {
        if (_options.checkSkippedFrames) checkSkippedFrame();
        return false;
    }
    renderFrame();
    present();
    if (_options.checkSkippedFrames && !_renderer->redrawn().full) checkPartialFrame();
    return true;
}

bool Application::needsRedraw() const {
    if (!isRunning()) return false;
    return _redrawRequested || _stage->requiresRedraw() || TexturePage::pixelGeneration() != _drawnPixels ||
           FontRegistry::main().generation() != _drawnFonts || overlaySignature() != _drawnOverlay;
}

std::uint64_t Application::overlaySignature() const {
    return _overlay.signature();
}

namespace {
// Draws again (the frame is not one the loop counts) and tells whether the picture stayed.
bool redrawKeepsPicture(Application& app, SDL_Surface* surface, bool full) {
    SDL_Surface* before = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!before) return true;
    app.renderFrame(full);
    app.present();
    SDL_Surface* after = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    bool same = after && before->h == after->h && before->pitch == after->pitch &&
                std::memcmp(before->pixels, after->pixels, std::size_t(before->pitch) * before->h) == 0;
    SDL_FreeSurface(before);
    if (after) SDL_FreeSurface(after);
    return same;
}
}  // namespace

void Application::checkSkippedFrame() {
    if (!_surface) return;
    const bool same = redrawKeepsPicture(*this, _surface, false);
    --_framesDrawn;  // not a frame the loop would have drawn
    if (!same) {
        ++_staleSkips;
        Log::line("Application: frame " + std::to_string(Clock::main().frameCount()) +
                  " was skipped, but drawing it changes the picture (a change the display list missed)");
    }
}

void Application::checkPartialFrame() {
    if (!_surface) return;
    const bool same = redrawKeepsPicture(*this, _surface, true);
    --_framesDrawn;
    if (!same) {
        ++_staleSkips;
        Log::line("Application: frame " + std::to_string(Clock::main().frameCount()) +
                  " was drawn in parts, but drawing it whole gives another picture (stale pixels)");
    }
}

SDL_Renderer* Application::createWindowRenderer() {
    const Uint32 vsync = _options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    const bool software = _options.preferSoftwareWithoutGpu && !chosen;
    // A software renderer's window surface goes straight to the window; SDL would otherwise
    // present it through OpenGL, which is the rasteriser we are avoiding.
    auto softwareRenderer = [this] {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    };
    if (software && !gpuDevicePresent()) {
        // No GPU device: OpenGL could only rasterise on the CPU (and would load it for nothing).
        if (SDL_Renderer* r = softwareRenderer()) {
            Log::line("Application: no GPU device, drawing with the software renderer");
            return r;
        }
    }
    SDL_Renderer* r = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (r && software) {
        const std::string gl = glRendererName(r);
        if (isSoftwareRasteriser(gl)) {
            Log::line("Application: OpenGL runs on " + gl + ", drawing with the software renderer");
            SDL_DestroyRenderer(r);
            r = softwareRenderer();
        }
    }
    if (!r) r = softwareRenderer();
    return r;
}

void Application::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void Application::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            exit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setActive(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimized = true;
                    setActive(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setActive(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimized = false;
                    requestRedraw();
                    setActive(true);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    _hidden = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    _hidden = false;
                    requestRedraw();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // What the window showed may be gone.
                    requestRedraw();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    onWindowResized();
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    // Another display, another usable area.
                    if (keepWithinDisplay()) requestRedraw();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (!_stage || !_window) break;
            int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            // Window points to output pixels (high-density screens differ) to stage units.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(_window, &ww, &wh);
            Point p = nativeToStage(
                {x * double(nativeWidth()) / std::max(1, ww), y * double(nativeHeight()) / std::max(1, wh)});
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                _touches->begin(p.x, p.y);
            } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                _touches->end(p.x, p.y);
            } else if (e.type == SDL_MOUSEMOTION && _mouseDown) {
                _touches->move(p.x, p.y);
            }
            break;
        }
        case SDL_KEYDOWN: {
            unsigned code = keyCodeOf(e.key.keysym.sym);
            // Editing keys go to the focused input first; the stage still hears them.
            if (code == 8 || code == 13) TextFocus::main().deliverKey(code);
            pressKey(code);
            break;
        }
        case SDL_KEYUP:
            releaseKey(keyCodeOf(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            TextFocus::main().deliverText(e.text.text);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            requestRedraw();
            break;
        default:
            if (e.type == g_wakeEvent.load() && e.type != 0) g_wakePending = false;
            break;
    }
}

void Application::renderFrame(bool full) {
    if (!isRunning()) return;
    if (_renderer->isSoftware()) _renderer->setTarget(_headless ? _surface : SDL_GetWindowSurface(_window));
    _renderer->beginFrame(_stage->color(), full || _redrawRequested);
    _renderer->renderStage(*_stage, _viewport);
    _overlay.render(*_renderer);
    _renderer->endFrame();
    _lastStats = _renderer->stats();
    // What drawing itself changed (text rasterised on the way) is in this frame.
    _stage->clearRequiresRedraw();
    _redrawRequested = false;
    _drawnPixels = TexturePage::pixelGeneration();
    _drawnFonts = FontRegistry::main().generation();
    _drawnOverlay = overlaySignature();
    ++_framesDrawn;
}

void Application::present() {
    if (!_sdlRenderer) return;
    const FrameDiff::Result& drawn = _renderer->redrawn();
    if (_headless) {
        SDL_RenderFlush(_sdlRenderer);
    } else if (drawn.full) {
        SDL_RenderPresent(_sdlRenderer);
    } else if (!drawn.rects.empty()) {
        // The software renderer draws into the window's own surface: send only what changed.
        SDL_RenderFlush(_sdlRenderer);
        SDL_UpdateWindowSurfaceRects(_window, drawn.rects.data(), static_cast<int>(drawn.rects.size()));
    }
}

void Application::exit(int code) {
    const bool first = !_exitRequested;
    _exitRequested = true;
    _exitCode = code;
    // Told at the request rather than at the loop's end: what must outlive the run is written
    // as early as it can be.
    if (first) dispatchEventWith(EXIT_REQUESTED);
}

void Application::setKeepAwake(bool on) {
    _keepAwake = on;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Application::setActive(bool on) {
    if (on == _active) return;
    _active = on;
    if (!on && _touches) _touches->cancel();
    dispatchEventWith(on ? ACTIVATE : DEACTIVATE);
}

void Application::onWindowResized() {
    if (!_window || !_renderer) return;
    // Too large for the display: made smaller; the stage is fitted again when that size arrives.
    keepWithinDisplay();
    fitViewport();
    if (_stage) {
        ResizeEvent ev(nativeWidth(), nativeHeight());
        _stage->dispatchEvent(ev);
    }
}

bool Application::keepWithinDisplay() {
    if (!_window) return false;
    const WindowBounds bounds = boundsOf(_window, std::max(0, SDL_GetWindowDisplayIndex(_window)));
    const WindowBounds::Size room = bounds.room();
    // Window managers keep user resizes within this; what they let through is caught below.
    SDL_SetWindowMaximumSize(_window, room.width, room.height);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GetWindowPosition(_window, &x, &y);
    if (w <= 0 || h <= 0) return false;
    const WindowBounds::Size size = bounds.clamp(w, h);
    int inX = x, inY = y;
    bounds.keepInside(size.width, size.height, inX, inY);
    const bool resized = size.width != w || size.height != h, moved = inX != x || inY != y;
    if (resized) {
        Log::line("Application: a " + std::to_string(w) + "x" + std::to_string(h) +
                  " window is larger than the desktop; made " + std::to_string(size.width) + "x" +
                  std::to_string(size.height));
        SDL_SetWindowSize(_window, size.width, size.height);
    }
    // Grown past the desktop's edge: moved back onto it.
    if (moved) SDL_SetWindowPosition(_window, inX, inY);
    return resized || moved;
}

void Application::broadcastEnterFrame(double seconds) {
    if (!_stage) return;
    std::vector<DisplayObjectPtr> listeners;
    collectEnterFrame(*_stage, listeners);
    for (auto& o : listeners) {
        EnterFrameEvent ev(seconds);
        o->dispatchEvent(ev);
    }
}

bool Application::pressKey(unsigned keyCode, unsigned charCode) {
    if (!_stage) return true;
    KeyboardEvent ev(KeyboardEvent::KEY_DOWN, keyCode, charCode);
    _stage->dispatchEvent(ev);
    if (ev.isDefaultPrevented()) return false;
    // Back with nobody taking it leaves, as on a phone.
    if (keyCode == KeyboardEvent::BACK) exit();
    return true;
}

void Application::releaseKey(unsigned keyCode, unsigned charCode) {
    if (!_stage) return;
    KeyboardEvent ev(KeyboardEvent::KEY_UP, keyCode, charCode);
    _stage->dispatchEvent(ev);
}

unsigned Application::keyCodeOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyboardEvent::BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_SPACE:
            return 32;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_DELETE:
            return 46;
        default:
            break;
    }
    if (key >= 'a' && key <= 'z') return static_cast<unsigned>(key - 'a' + 'A');
    if (key >= '0' && key <= '9') return static_cast<unsigned>(key);
    return static_cast<unsigned>(key);
}

SDL_Surface* Application::captureFrame() const {
    if (!_sdlRenderer) return nullptr;
    if (_surface) return SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGBA32, 0);
    int w = nativeWidth(), h = nativeHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && SDL_RenderReadPixels(_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Application::saveFrame(const std::string& path) const {
    SDL_Surface* s = captureFrame();
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::line("Application: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace plat
