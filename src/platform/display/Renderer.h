#pragma once

#include <SDL.h>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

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

    // Starts a frame: statistics back to zero, the whole output cleared to `rgb`.
    void beginFrame(std::uint32_t rgb);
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
        int turn;  // bit 0: swap axes, bit 1: mirror x, bit 2: mirror y (after swapping)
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

    SDL_BlendMode sdlBlend(BlendMode mode, bool opaque);
    void applyClip();
    const Rectangle& clip() const { return _clips.empty() ? _output : _clips.back(); }

    SDL_Renderer* _renderer;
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
    TurnedAtlas _turnedAtlas;
    std::unordered_map<TurnKey, Turned, TurnKeyHash> _turned;
    std::list<TurnKey> _turnedOrder;  // most recently used first
    std::size_t _turnedBytes = 0;
};

}  // namespace plat
