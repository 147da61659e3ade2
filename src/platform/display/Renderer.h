#pragma once

#include <SDL.h>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/FrameDiff.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/TurnedAtlas.h"

namespace plat {

class Stage;

// Draws the display list through an SDL renderer: every quad goes through the current 2D
// transform into one vertex set with its colours and alpha; consecutive quads of one texture
// and blend mode go out in one SDL_RenderGeometry call; quads outside the output or the
// current clip are skipped.
class Renderer : public RenderSupport {
  public:
    struct Stats {
        int drawCalls = 0;  // SDL_RenderGeometry calls
        int blits = 0;      // upright pictures blitted by the renderer itself
        int quads = 0;      // quads sent
        int culled = 0;     // quads skipped as unseen
    };

    // Does not own `renderer`.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The software renderer that render textures draw with (made on first use, never freed).
    static Renderer& offscreen();

    SDL_Renderer* sdl() const { return _renderer; }
    bool isSoftware() const { return _software; }
    int outputWidth() const { return _outputW; }
    int outputHeight() const { return _outputH; }

    // Starts a frame: statistics back to zero, the whole output cleared to `rgb` (kept, when
    // retained, for the parts that are drawn again; `full` draws them all).
    void beginFrame(std::uint32_t rgb, bool full = false);
    // Ends a frame: sends what is batched; when retained, draws what changed since the last one.
    void endFrame();
    // Retained drawing, for outputs that keep their pixels between frames (software ones): a
    // frame's quads are kept, compared with the last frame's, and only the output rectangles
    // where they differ are cleared and drawn again (every quad that reaches into them).
    void setRetained(bool on);
    bool retained() const { return _retained; }
    // What the last frame drew: everything (full), or these rectangles (none: no pixel changed).
    const FrameDiff::Result& redrawn() const { return _redrawn; }
    // Starts drawing into the renderer's current target texture, keeping what it holds.
    void beginFrameOnTarget();
    // Draws the stage, its design space mapped onto `viewport` (output pixels).
    void renderStage(Stage& stage, const Rectangle& viewport);
    // Draws a texture region straight onto output pixels (the native overlay).
    void drawNative(TexturePage* page, const Rectangle& source, const Rectangle& dest, double alpha = 1);
    // Sends what is batched.
    void flush();
    const Stats& stats() const { return _stats; }
    // Re-reads the output size (after a resize or a change of target).
    void updateOutputSize();
    // Software only: the surface SDL's renderer draws into (the window's or the headless one),
    // so upright pictures can be blitted straight into it. Null: everything goes through SDL.
    void setTarget(SDL_Surface* surface) { _target = surface; }

    bool isVisibleRect(const Rectangle& local) const override;
    void drawQuad(TexturePage* page, const Rectangle& local, const Rectangle& source,
                  const QuadColors& colors, double alpha) override;
    void pushClipRect(const Rectangle& local) override;
    void popClipRect() override;

  private:
    // Software only: a region turned or mirrored, drawn upright from the shared turned pages
    // (turned pipe pieces are the common case), or from a page of its own when too big for
    // them, so SDL can blit it instead of rasterising triangles.
    bool turnedRegion(TexturePage*& page, Rectangle& source, int turn);
    struct TurnKey {
        std::uint64_t version;
        int x, y, w, h;
        int turn;  // bit 0: swap axes, bit 1: mirror x, bit 2: mirror y (after swapping); -1: scaled
        int dw = 0, dh = 0;  // a scaled copy's size
        bool operator==(const TurnKey&) const = default;
    };
    struct TurnKeyHash {
        std::size_t operator()(const TurnKey& k) const;
    };
    struct Turned {
        std::shared_ptr<TexturePage> page;
        std::list<TurnKey>::iterator lru;
    };
    TexturePage* turnedCopy(TexturePage* page, const Rectangle& source, int turn);
    // Software only: a region scaled once to the size it is drawn at, so it is blitted pixel
    // for pixel (as fast as an unscaled picture, and a clip cuts it without moving its texels).
    TexturePage* scaledCopy(TexturePage* page, const SDL_Rect& source, int w, int h);
    // The copies of turned and scaled regions, within one budget, the least recently used going.
    TexturePage* keptCopy(const TurnKey& key);
    TexturePage* keepCopy(const TurnKey& key, SDL_Surface* pixels, const std::string& name);

    SDL_BlendMode sdlBlend(BlendMode mode, bool opaque);
    void record(TexturePage* page, SDL_BlendMode blend, const SDL_Vertex* v);
    // Retained: draws what is kept so far, all of it, and draws the rest of the frame at once
    // (something the kept quads draw from is about to change).
    void drawKeptNow();
    // Draws the kept quads that reach into `area` (all of them when null), clipped to it.
    void replay(const SDL_Rect* area);
    void clearArea(const SDL_Rect* area);
    void batch(TexturePage* page, SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v);
    // What is batched is sent, and kept quads drawn, before a page may change under them.
    void beforePageChange();
    void applyClip();
    const Rectangle& clip() const { return _clips.empty() ? _output : _clips.back(); }

    SDL_Renderer* _renderer;
    SDL_Surface* _target = nullptr;
    bool _software = false;
    int _outputW = 0, _outputH = 0;
    Rectangle _output;
    std::vector<Rectangle> _clips;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    SDL_Texture* _batchTexture = nullptr;
    TexturePage* _batchPage = nullptr;
    SDL_BlendMode _batchBlend = SDL_BLENDMODE_BLEND;
    SDL_BlendMode _screenBlend;
    bool _screenSupported = true;
    Stats _stats;
    bool _retained = false;
    bool _immediate = true;  // retained: this frame draws as it goes
    bool _wantFull = true;
    std::uint32_t _clearRgb = 0;
    int _keptW = 0, _keptH = 0;
    std::vector<DrawRecord> _kept, _previous;
    FrameDiff::Result _redrawn{true, {}};
    TurnedAtlas _turnedAtlas;
    std::unordered_map<TurnKey, Turned, TurnKeyHash> _turned;
    std::list<TurnKey> _turnedOrder;  // most recently used first
    std::size_t _turnedBytes = 0;
};

}  // namespace plat
