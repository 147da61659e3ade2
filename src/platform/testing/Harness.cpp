#include "platform/testing/Harness.h"

#include <SDL.h>

#include <cmath>
#include <sstream>
#include <typeinfo>

#include "platform/core/Clock.h"
#include "platform/display/Juggler.h"
#include "platform/input/TextFocus.h"
#include "platform/tween/TweenEngine.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace plat::testing {

namespace {
std::string className(const DisplayObject& o) {
    const char* mangled = typeid(o).name();
#if defined(__GNUG__)
    int status = 0;
    char* s = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && s ? s : mangled;
    std::free(s);
#else
    std::string name = mangled;
#endif
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

void dump(const DisplayObject& o, int depth, std::ostringstream& out) {
    Rectangle b = o.getBounds(o.parent());
    out << std::string(depth * 2, ' ') << className(o);
    if (!o.name().empty()) out << " \"" << o.name() << "\"";
    out << " at (" << o.x() << ", " << o.y() << ") size " << b.width << " x " << b.height;
    if (!o.visible()) out << " hidden";
    if (!o.touchable()) out << " untouchable";
    if (o.alpha() < 1) out << " alpha " << o.alpha();
    out << "\n";
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) dump(*child, depth + 1, out);
}

DisplayObject* findIn(DisplayObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (auto& child : c->children())
            if (DisplayObject* hit = findIn(*child, name)) return hit;
    return nullptr;
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) {
    Clock::main().reset();
    TweenEngine::main().killAll();
    Juggler::main().purge();
    TextFocus::main().clear();
    AppOptions o;
    o.headless = true;
    o.width = options.width;
    o.height = options.height;
    o.designWidth = options.designWidth;
    o.scaleMode = options.scaleMode;
    o.virtualClock = true;
    o.vsync = false;
    o.checkSkippedFrames = options.checkFrames;
    _ok = _app.init(o);
}

namespace {
std::function<void(std::uint64_t)>& staleFrameHandler() {
    static std::function<void(std::uint64_t)> h;
    return h;
}
}  // namespace

void Harness::setStaleFrameHandler(std::function<void(std::uint64_t)> handler) {
    staleFrameHandler() = std::move(handler);
}

Harness::~Harness() {
    if (_app.staleSkips() > 0 && staleFrameHandler()) staleFrameHandler()(_app.staleSkips());
    _app.shutdown();
    TweenEngine::main().killAll();
    Juggler::main().purge();
    Clock::main().reset();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) _app.frame(FRAME_MS);
}

void Harness::advance(double ms) {
    if (!_ok) return;
    while (ms > FRAME_MS + 1e-9) {
        _app.pollEvents();
        Clock::main().advance(FRAME_MS);
        ms -= FRAME_MS;
    }
    _app.frame(std::max(0.0, ms));
}

void Harness::touchBegin(double x, double y) {
    if (_ok) _app.touches().begin(x, y);
}
void Harness::touchMove(double x, double y) {
    if (_ok) _app.touches().move(x, y);
}
void Harness::touchEnd(double x, double y) {
    if (_ok) _app.touches().end(x, y);
}

void Harness::tap(double x, double y) {
    touchBegin(x, y);
    touchEnd(x, y);
}

void Harness::drag(double x0, double y0, double x1, double y1, int steps) {
    touchBegin(x0, y0);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        step();
        touchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    touchEnd(x1, y1);
}

bool Harness::pressKey(unsigned keyCode) {
    if (!_ok) return true;
    if (keyCode == 8 || keyCode == 13) TextFocus::main().deliverKey(keyCode);
    bool result = _app.pressKey(keyCode);
    _app.releaseKey(keyCode);
    return result;
}

void Harness::typeText(const std::string& utf8) {
    TextFocus::main().deliverText(utf8);
}

std::string Harness::dumpTree() const {
    std::ostringstream out;
    if (_ok) dump(*_app.sharedStage(), 0, out);
    return out.str();
}

DisplayObject* Harness::find(const std::string& name) const {
    return _ok ? findIn(*_app.sharedStage(), name) : nullptr;
}

bool Harness::capturePNG(const std::string& path) const {
    return _ok && _app.saveFrame(path);
}

Harness::Frame Harness::frame() const {
    Frame f;
    SDL_Surface* s = _ok ? _app.captureFrame() : nullptr;
    if (!s) return f;
    f.width = s->w;
    f.height = s->h;
    f.rgba.resize(std::size_t(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t* p = row + x * 4;
            f.rgba[std::size_t(y) * s->w + x] =
                (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        }
    }
    SDL_FreeSurface(s);
    return f;
}

std::uint32_t Harness::pixel(int x, int y) const {
    return frame().at(x, y);
}

std::uint32_t Harness::pixelAtStage(double x, double y) const {
    Point n = _app.stageToNative({x, y});
    return pixel(static_cast<int>(std::floor(n.x)), static_cast<int>(std::floor(n.y)));
}

}  // namespace plat::testing
