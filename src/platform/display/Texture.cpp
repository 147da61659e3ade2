#include "platform/display/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/LoopWake.h"
#include "platform/io/WorkerPool.h"

namespace plat {

namespace {
// Every live page, so a renderer going away can be forgotten by all of them.
std::unordered_set<TexturePage*>& livePages() {
    static auto* pages = new std::unordered_set<TexturePage*>();
    return *pages;
}

std::uint64_t nextVersion() {
    static std::uint64_t v = 0;
    return ++v;
}

std::uint64_t g_pixelGeneration = 0;
SDL_Renderer* g_mainRenderer = nullptr;
std::atomic<std::uint32_t> g_pixelFormat{SDL_PIXELFORMAT_RGBA32};
}  // namespace

void TexturePage::setPixelFormat(std::uint32_t sdlFormat) {
    g_pixelFormat = sdlFormat;
}

std::uint32_t TexturePage::pixelFormat() {
    return g_pixelFormat;
}

void TexturePage::setMainRenderer(SDL_Renderer* renderer) {
    g_mainRenderer = renderer;
}

void TexturePage::upload() {
    // Software drawing keeps the pixels anyway: its copy can wait for the first draw.
    SDL_RendererInfo info{};
    if (g_mainRenderer && SDL_GetRendererInfo(g_mainRenderer, &info) == 0 &&
        !(info.flags & SDL_RENDERER_SOFTWARE))
        textureFor(g_mainRenderer);
}

std::uint64_t TexturePage::pixelGeneration() {
    return g_pixelGeneration;
}

TexturePage::TexturePage(SDL_Surface* surface, std::string name)
    : _name(std::move(name)), _version(nextVersion()) {
    const std::uint32_t format = pixelFormat();
    if (surface && surface->format->format != format) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    if (!surface) surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, format);
    _surface = surface;
    _width = surface ? surface->w : 0;
    _height = surface ? surface->h : 0;
    livePages().insert(this);
}

struct TexturePage::Pending {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    SDL_Surface* surface = nullptr;
    ~Pending() {
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {
std::atomic<std::uint64_t> g_decodedUnasked{0};
}  // namespace

TexturePage::TexturePage(int width, int height, std::string name, Loader load)
    : _load(std::move(load)), _width(width), _height(height), _name(std::move(name)), _version(nextVersion()) {
    livePages().insert(this);
}

std::uint64_t TexturePage::decodedUnasked() {
    return g_decodedUnasked;
}

SDL_Surface* TexturePage::surface() const {
    ensurePixels();
    return _surface;
}

void TexturePage::ensurePixels() const {
    if (_surface || !_load || _released) return;
    SDL_Surface* s = nullptr;
    if (_pending) {
        std::unique_lock<std::mutex> lock(_pending->mutex);
        _pending->cv.wait(lock, [this] { return _pending->done; });
        s = std::exchange(_pending->surface, nullptr);
    } else {
        ++g_decodedUnasked;
        Log::line("TexturePage " + _name + ": decoded when first drawn, not ahead");
        s = _load();
    }
    _pending.reset();
    if (s && s->format->format != pixelFormat()) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, pixelFormat(), 0);
        SDL_FreeSurface(s);
        s = converted;
    }
    if (s && (s->w != _width || s->h != _height)) {
        Log::line("TexturePage " + _name + ": decoded at another size than described; it draws as nothing");
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, _width), std::max(1, _height), 32, pixelFormat());
    _surface = s;
}

void TexturePage::prefetch() {
    if (_surface || !_load || _released || _pending) return;
    auto pending = std::make_shared<Pending>();
    _pending = pending;
    Loader load = _load;
    WorkerPool::shared().post([pending, load] {
        SDL_Surface* s = load();
        {
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->surface = s;
            pending->done = true;
        }
        pending->cv.notify_all();
        wakeFrameLoop();
    });
}

bool TexturePage::decoding() const {
    if (!_pending) return false;
    std::lock_guard<std::mutex> lock(_pending->mutex);
    return !_pending->done;
}

void TexturePage::evict() {
    if (!_load || _released) return;
    if (_pending) {
        // Whatever is decoding goes with it.
        std::unique_lock<std::mutex> lock(_pending->mutex);
        _pending->cv.wait(lock, [this] { return _pending->done; });
        lock.unlock();
        _pending.reset();
    }
    if (!_surface && _copies.empty()) return;
    // A surface over a shared texture's pixels goes first (it never frees them).
    if (_surface) SDL_FreeSurface(_surface);
    _surface = nullptr;
    for (auto& c : _copies) SDL_DestroyTexture(c.texture);
    _copies.clear();
}

TexturePage::~TexturePage() {
    release();
    livePages().erase(this);
}

std::uint32_t TexturePage::pixelRGBA(int x, int y) const {
    ensurePixels();
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
    SDL_LockSurface(_surface);
    const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
    Uint32 pixel;
    std::memcpy(&pixel, row + x * 4, 4);
    SDL_UnlockSurface(_surface);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, _surface->format, &r, &g, &b, &a);
    return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
}

SDL_Texture* TexturePage::textureFor(SDL_Renderer* renderer) {
    if (_released || !renderer) return nullptr;
    ensurePixels();
    auto it =
        std::find_if(_copies.begin(), _copies.end(), [&](const Copy& c) { return c.renderer == renderer; });
    if (it != _copies.end() && !it->stale) return it->texture;
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!_surface && _reload) {
        // Pixels freed after an upload, wanted again: from now on they stay.
        Log::line("TexturePage " + _name + ": pixels decoded again for another renderer");
        if (SDL_Surface* s = _reload()) {
            if (s->format->format != pixelFormat()) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, pixelFormat(), 0);
                SDL_FreeSurface(s);
                s = converted;
            }
            if (s && s->w == _width && s->h == _height)
                _surface = s;
            else if (s)
                SDL_FreeSurface(s);
        }
        _releaseAfterUpload = false;
    }
    if (!_surface) return nullptr;
    if (it != _copies.end() && it->shared) {
        it->stale = false;  // the new pixels are the texture's already
        return it->texture;
    }
    if (it != _copies.end()) {
        // Same size, new pixels: upload in place when the texture allows it.
        int w = 0, h = 0, access = 0;
        Uint32 format = 0;
        if (SDL_QueryTexture(it->texture, &format, &access, &w, &h) == 0 &&
            access == SDL_TEXTUREACCESS_STATIC && w == _surface->w && h == _surface->h &&
            format == _surface->format->format &&
            SDL_UpdateTexture(it->texture, nullptr, _surface->pixels, _surface->pitch) == 0) {
            it->stale = false;
            return it->texture;
        }
        unshare(*it);
        SDL_DestroyTexture(it->texture);
        _copies.erase(it);
    }
    SDL_Texture* t = software && renderer == g_mainRenderer ? sharedSoftwareTexture(renderer) : nullptr;
    const bool shared = t != nullptr;
    if (!t) t = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    _copies.push_back(Copy{renderer, t, false, shared});
    if (software) _releaseAfterUpload = false;
    if (_releaseAfterUpload) {
        isOpaque();  // known before the pixels go
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    return t;
}

SDL_Texture* TexturePage::sharedSoftwareTexture(SDL_Renderer* renderer) {
    SDL_Texture* t = SDL_CreateTexture(renderer, _surface->format->format, SDL_TEXTUREACCESS_STREAMING, _width, _height);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_UpdateTexture(t, nullptr, _surface->pixels, _surface->pitch) != 0 ||
        SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_UnlockTexture(t);
    // SDL's software renderer locks a texture by handing out its own pixels, which stay put;
    // anything else (a staging copy) is not shared.
    bool same = pixels && pitch >= _width * 4;
    for (int y : {0, _height / 2, _height - 1})
        same = same && std::memcmp(static_cast<const Uint8*>(pixels) + std::size_t(y) * pitch,
                                   static_cast<const Uint8*>(_surface->pixels) + std::size_t(y) * _surface->pitch,
                                   std::size_t(_width) * 4) == 0;
    SDL_Surface* alias = same ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, _width, _height, 32, pitch,
                                                                   _surface->format->format)
                              : nullptr;
    if (!alias) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_FreeSurface(_surface);
    _surface = alias;
    return t;
}

void TexturePage::unshare(Copy& copy) {
    if (!copy.shared) return;
    copy.shared = false;
    if (!_surface) return;
    SDL_Surface* own = SDL_ConvertSurfaceFormat(_surface, _surface->format->format, 0);
    SDL_FreeSurface(_surface);
    _surface = own;
    if (!own) {
        Log::line("TexturePage " + _name + ": no memory to keep its pixels; it draws as nothing");
        _released = true;
    }
}

void TexturePage::adoptTexture(SDL_Texture* texture, SDL_Renderer* renderer) {
    auto it =
        std::find_if(_copies.begin(), _copies.end(), [&](const Copy& c) { return c.renderer == renderer; });
    if (it != _copies.end()) {
        unshare(*it);
        if (it->texture != texture) SDL_DestroyTexture(it->texture);
        it->texture = texture;
        it->stale = false;
    } else {
        _copies.push_back(Copy{renderer, texture, false});
    }
}

void TexturePage::markDirty() {
    ++g_pixelGeneration;
    for (auto& c : _copies) c.stale = true;
    _opaque.reset();
    _version = nextVersion();
}

void TexturePage::updatePixels(int x, int y, int w, int h) {
    if (!_surface) return;
    // A page that was not all opaque still is not; one that was may not be now.
    if (_opaque && *_opaque) _opaque.reset();
    SDL_Rect r{x, y, w, h};
    const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    for (auto& c : _copies)
        if (!c.stale && !c.shared && SDL_UpdateTexture(c.texture, &r, p, _surface->pitch) != 0) c.stale = true;
}

bool TexturePage::isOpaque() {
    if (_opaque) return *_opaque;
    ensurePixels();
    bool opaque = _surface != nullptr;
    if (_surface) {
        SDL_LockSurface(_surface);
        for (int y = 0; y < _surface->h && opaque; ++y) {
            const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
            for (int x = 0; x < _surface->w; ++x)
                if (p[x * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(_surface);
    }
    _opaque = opaque;
    return opaque;
}

void TexturePage::release() {
    if (!_released) ++g_pixelGeneration;
    // A surface over a shared texture's pixels goes first (it never frees them).
    if (_surface) SDL_FreeSurface(_surface);
    _surface = nullptr;
    for (auto& c : _copies) SDL_DestroyTexture(c.texture);
    _copies.clear();
    _released = true;
    _opaque = false;
    _version = nextVersion();
}

void TexturePage::setReleasePixelsAfterUpload(bool on, std::function<SDL_Surface*()> reload) {
    _releaseAfterUpload = on;
    _reload = std::move(reload);
}

std::size_t TexturePage::pixelBytes() const {
    return _surface ? std::size_t(_surface->pitch) * _surface->h : 0;
}

TexturePage::Totals TexturePage::totals() {
    Totals t;
    for (const TexturePage* p : livePages()) {
        ++t.pages;
        t.pixelBytes += p->pixelBytes();
        for (const Copy& c : p->_copies)
            if (!c.shared) t.copyBytes += std::size_t(p->_width) * p->_height * 4;
    }
    return t;
}

void TexturePage::forgetRenderer(SDL_Renderer* renderer) {
    if (g_mainRenderer == renderer) g_mainRenderer = nullptr;
    for (TexturePage* p : livePages()) {
        for (Copy& c : p->_copies)
            if (c.renderer == renderer) p->unshare(c);
        std::erase_if(p->_copies, [&](const Copy& c) { return c.renderer == renderer; });
    }
}

std::shared_ptr<Texture> Texture::fromPage(std::shared_ptr<TexturePage> page, std::string name) {
    Rectangle r{0, 0, double(page->width()), double(page->height())};
    return std::make_shared<Texture>(std::move(page), r, std::move(name));
}

std::shared_ptr<Texture> Texture::solid(int width, int height, std::uint32_t rgba, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    TexturePage::pixelFormat());
    if (s) {
        SDL_FillRect(s, nullptr,
                     SDL_MapRGBA(s->format, (rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff,
                                 rgba & 0xff));
    }
    auto page = std::make_shared<TexturePage>(s, name);
    return fromPage(page, std::move(name));
}

}  // namespace plat
