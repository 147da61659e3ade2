#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Geometry.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace plat {

// One image in memory (an atlas page, a decoded picture, a rasterised text, a render target).
// Pixels live in an SDL surface (straight alpha, in the pages' pixel format); the GPU copy is
// made on first draw for the renderer in use, so pages can be loaded, and tested, without any
// window.
class TexturePage {
  public:
    // The 32-bit format every page keeps its pixels in: RGBA32 unless the application draws with
    // SDL's software renderer into a window of another channel order, whose blitter then copies
    // and blends pages of the window's own order far faster than converting each pixel. Alpha is
    // the fourth byte in both. Set before pages are made; safe to read from any thread.
    static void setPixelFormat(std::uint32_t sdlFormat);
    static std::uint32_t pixelFormat();

    // Decodes a page's pixels; safe on a worker thread. nullptr when they cannot be had.
    using Loader = std::function<SDL_Surface*()>;

    // Takes ownership of `surface` (converted to the pixel format if needed). nullptr gives a 1x1
    // page.
    explicit TexturePage(SDL_Surface* surface, std::string name = {});
    // A page of known size whose pixels are decoded only when wanted: ahead of their first use
    // on a worker thread (prefetch), or at once when something needs them first. evict() frees
    // them again; the page keeps its version, as the same pixels come back.
    TexturePage(int width, int height, std::string name, Loader load);
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    // The pixels (decoded now if the page is one decoded on demand and they are not there).
    SDL_Surface* surface() const;
    // On-demand pages: starts decoding on a worker thread unless the pixels are there or coming.
    void prefetch();
    // Whether a prefetch is still decoding; whether one was started and its pixels not yet taken.
    bool decoding() const;
    bool prefetched() const { return _pending != nullptr; }
    bool hasPixels() const { return _surface != nullptr; }
    bool onDemand() const { return static_cast<bool>(_load); }
    // On-demand pages: frees the pixels and the GPU copies (nothing may draw from them now).
    void evict();
    // Pages whose pixels were decoded because a draw wanted them before any prefetch (a hitch).
    static std::uint64_t decodedUnasked();
    // RGBA of one pixel (tests, hit masks); 0 outside.
    std::uint32_t pixelRGBA(int x, int y) const;

    // The GPU texture for `renderer`, made on first use (and refreshed after markDirty).
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    // For render targets: the page is drawn into on the GPU.
    void adoptTexture(SDL_Texture* texture, SDL_Renderer* renderer);
    // The pixels changed: GPU copies are refreshed before their next use.
    void markDirty();
    // Pixels of a region nothing has drawn from yet were filled in: only that region goes to the
    // GPU copies, and the page keeps its version (what was drawn from it still holds).
    void updatePixels(int x, int y, int w, int h);
    // Every pixel fully opaque (lets the renderer skip blending); computed once per change.
    bool isOpaque();
    // Frees pixels and GPU copy; the page then draws as nothing.
    void release();
    // Atlas pages: the pixels are freed once a GPU copy exists (software renderers blit from
    // them, so a page they draw keeps its pixels); `reload` brings them back should another
    // renderer need them (the software one that bakes render textures).
    void setReleasePixelsAfterUpload(bool on, std::function<SDL_Surface*()> reload = {});
    // Bytes of pixels held in memory (the GPU copies not counted).
    std::size_t pixelBytes() const;
    bool released() const { return _released; }
    // Changes whenever the pixels do (and differs between pages): a key for derived copies.
    std::uint64_t version() const { return _version; }

    // Memory of every live page: pixels held here, and GPU copies (as width x height x 4).
    struct Totals {
        std::size_t pages = 0, pixelBytes = 0, copyBytes = 0;
    };
    static Totals totals();

    // Changes whenever any page's pixels do (the frame loop redraws then).
    static std::uint64_t pixelGeneration();

    // The renderer the frame loop draws with (set by the application): pages can be uploaded
    // to it ahead of their first draw.
    static void setMainRenderer(SDL_Renderer* renderer);
    // Makes the main renderer's copy now (between frames), so pixels that go after an upload go
    // at once. Does nothing without a main renderer or with a software one.
    void upload();

    // A renderer is going away (SDL frees its textures with it): drop our handles on it.
    static void forgetRenderer(SDL_Renderer* renderer);

  private:
    struct Copy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        bool stale;
        bool shared = false;  // the page's pixels are this texture's own (software renderers)
    };
    // The main software renderer's texture, whose pixels then become the page's (one copy of
    // them in memory, not two); nullptr when that renderer does not hand its pixels out.
    SDL_Texture* sharedSoftwareTexture(SDL_Renderer* renderer);
    // The page keeps pixels of its own again (its shared texture is going away).
    void unshare(Copy& copy);
    struct Pending;
    void ensurePixels() const;
    mutable SDL_Surface* _surface = nullptr;
    Loader _load;
    mutable std::shared_ptr<Pending> _pending;
    std::vector<Copy> _copies;  // at most one per renderer (the window and the off-screen one)
    int _width = 0, _height = 0;
    std::string _name;
    bool _released = false;
    std::optional<bool> _opaque;
    std::uint64_t _version;
    bool _releaseAfterUpload = false;
    std::function<SDL_Surface*()> _reload;
};

// A rectangle of a page; what images, clips and text draw. Cheap to copy around as a
// shared_ptr; disposing an image never frees the page it draws from.
class Texture {
  public:
    Texture(std::shared_ptr<TexturePage> page, Rectangle region, std::string name = {})
        : _page(std::move(page)), _region(region), _name(std::move(name)) {}

    // A whole page as one texture.
    static std::shared_ptr<Texture> fromPage(std::shared_ptr<TexturePage> page, std::string name = {});
    // A flat colour texture of the given size (placeholders, tests).
    static std::shared_ptr<Texture> solid(int width, int height, std::uint32_t rgba, std::string name = {});

    // The size an image of this texture takes: the untrimmed frame when there is one.
    double width() const { return _frame ? _frame->width : _region.width; }
    double height() const { return _frame ? _frame->height : _region.height; }
    const Rectangle& region() const { return _region; }
    // Atlas trimming: where the region sits inside the untrimmed picture. `frame` is given as
    // (-offsetX, -offsetY, untrimmed width, untrimmed height), as atlas descriptions write it.
    const std::optional<Rectangle>& frame() const { return _frame; }
    void setFrame(std::optional<Rectangle> f) { _frame = f; }
    // The rectangle the region covers inside the image's own (untrimmed) space.
    Rectangle drawnRect() const {
        if (!_frame) return {0, 0, _region.width, _region.height};
        return {-_frame->x, -_frame->y, _region.width, _region.height};
    }
    TexturePage* page() const { return _page.get(); }
    const std::shared_ptr<TexturePage>& sharedPage() const { return _page; }
    const std::string& name() const { return _name; }
    // True for the stand-in handed out for a name that is not there.
    bool isPlaceholder() const { return _placeholder; }
    void markPlaceholder() { _placeholder = true; }

  private:
    std::shared_ptr<TexturePage> _page;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    std::string _name;
    bool _placeholder = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace plat
