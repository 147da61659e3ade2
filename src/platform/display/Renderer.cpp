#include "platform/display/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

namespace plat {

namespace {
// Half-open native pixel bounds of four points.
Rectangle boundsOf(const SDL_Vertex* v) {
    float l = v[0].position.x, r = l, t = v[0].position.y, b = t;
    for (int i = 1; i < 4; ++i) {
        l = std::min(l, v[i].position.x);
        r = std::max(r, v[i].position.x);
        t = std::min(t, v[i].position.y);
        b = std::max(b, v[i].position.y);
    }
    return {l, t, r - l, b - t};
}

Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}

Uint8 channel(std::uint32_t rgb, int shift) {
    return static_cast<Uint8>((rgb >> shift) & 0xff);
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Screen: the lighter the source, the more of the destination it lifts.
    _screenBlend = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    _vertices.reserve(4 * 512);
    _indices.reserve(6 * 512);
    updateOutputSize();
}

Renderer::~Renderer() = default;

Renderer& Renderer::offscreen() {
    static Renderer* r = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sw = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
        if (!sw)
            Log::line(std::string("Renderer: no software renderer for render textures: ") + SDL_GetError());
        return new Renderer(sw);
    }();
    return *r;
}

void Renderer::updateOutputSize() {
    _outputW = _outputH = 0;
    if (SDL_Texture* target = _renderer ? SDL_GetRenderTarget(_renderer) : nullptr)
        SDL_QueryTexture(target, nullptr, nullptr, &_outputW, &_outputH);
    else if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &_outputW, &_outputH);
    _output = {0, 0, double(_outputW), double(_outputH)};
}

void Renderer::beginFrame(std::uint32_t rgb) {
    _stats = {};
    _batchPage = nullptr;
    _turnedAtlas.nextFrame();
    _clips.clear();
    if (!_renderer) return;
    updateOutputSize();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), 255);
    SDL_RenderClear(_renderer);
}

void Renderer::beginFrameOnTarget() {
    _stats = {};
    _clips.clear();
    if (!_renderer) return;
    updateOutputSize();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Renderer::renderStage(Stage& stage, const Rectangle& viewport) {
    double sx = stage.stageWidth() > 0 ? viewport.width / stage.stageWidth() : 1;
    double sy = stage.stageHeight() > 0 ? viewport.height / stage.stageHeight() : 1;
    // The stage's own transform is part of the tree like any other object's.
    resetState(stage.transformationMatrix().then(Matrix{sx, 0, 0, sy, viewport.x, viewport.y}));
    stage.render(*this, 1);
    flush();
}

void Renderer::drawNative(TexturePage* page, const Rectangle& source, const Rectangle& dest, double alpha) {
    resetState(Matrix{});
    drawQuad(page, dest, source, QuadColors{0xffffff, 0xffffff, 0xffffff, 0xffffff}, alpha);
}

bool Renderer::isVisibleRect(const Rectangle& local) const {
    Rectangle r = matrix().transformRect(local);
    return r.intersects(clip());
}

SDL_BlendMode Renderer::sdlBlend(BlendMode mode, bool opaque) {
    switch (mode) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            return _screenSupported ? _screenBlend : SDL_BLENDMODE_ADD;
        default:
            return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    }
}

void Renderer::drawQuad(TexturePage* page, const Rectangle& local, const Rectangle& source,
                        const QuadColors& colors, double alpha) {
    if (!_renderer || alpha <= 0 || local.width == 0 || local.height == 0) return;
    const Rectangle& c = clip();
    if (c.isEmpty()) {
        ++_stats.culled;
        return;
    }
    // Flat quads draw a white texel: SDL's software path ignores the blend mode of untextured
    // rectangles, and one code path batches the same way everywhere.
    static TexturePage* white = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        return new TexturePage(s, "white");
    }();
    Rectangle src = source;
    if (!page) {
        page = white;
        src = {0, 0, 1, 1};
    }
    SDL_Texture* texture = page->textureFor(_renderer);
    if (!texture) return;

    const Matrix& m = matrix();
    SDL_Vertex v[4];
    const double xs[4] = {local.x, local.right(), local.right(), local.x};
    const double ys[4] = {local.y, local.y, local.bottom(), local.bottom()};
    for (int i = 0; i < 4; ++i) {
        v[i].position.x = static_cast<float>(m.a * xs[i] + m.c * ys[i] + m.tx);
        v[i].position.y = static_cast<float>(m.b * xs[i] + m.d * ys[i] + m.ty);
    }
    Rectangle area = boundsOf(v);
    if (!(area.x < c.right() && c.x < area.right() && area.y < c.bottom() && c.y < area.bottom())) {
        ++_stats.culled;
        return;
    }
    bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
    if (_software && !upright) {
        // SDL's software renderer blits two triangles that make an upright rectangle as one
        // rectangle, reading the texture corners from the top-left and bottom-right points: that
        // loses quarter turns and mirroring. Quarter turns and mirrors of one colour are drawn
        // upright from a turned copy; anything else is moved off the grid by a hair so it goes
        // through the (slower) triangle path.
        const bool swap = m.a == 0 && m.d == 0, straight = m.b == 0 && m.c == 0;
        const bool uniform = colors[0] == colors[1] && colors[0] == colors[2] && colors[0] == colors[3];
        bool turned = false;
        if ((swap || straight) && uniform) {
            int turn =
                straight ? (m.a < 0 ? 2 : 0) | (m.d < 0 ? 4 : 0) : 1 | (m.c < 0 ? 2 : 0) | (m.b < 0 ? 4 : 0);
            turned = page == white || turnedRegion(page, src, turn);
        }
        if (turned) {
            texture = page->textureFor(_renderer);
            if (!texture) return;
            v[0].position = {float(area.x), float(area.y)};
            v[1].position = {float(area.right()), float(area.y)};
            v[2].position = {float(area.right()), float(area.bottom())};
            v[3].position = {float(area.x), float(area.bottom())};
            upright = true;
        } else {
            v[2].position.x += 1.0f / 256;
            v[2].position.y += 1.0f / 256;
        }
    } else if (_software && page != white && _batchPage && _batchPage != page && _turnedAtlas.holds(_batchPage) &&
               _turnedAtlas.hasTurnedFrom(*page)) {
        // An upright picture of a page whose pictures are also drawn turned (a board's pieces),
        // between turned ones: drawn from the turned pages too, so the pieces go in one batch.
        if (auto r = _turnedAtlas.find(*page, src, 0, [this] { flush(); })) {
            page = r->page;
            src = r->source;
            texture = page->textureFor(_renderer);
            if (!texture) return;
        }
    }

    const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    for (int i = 0; i < 4; ++i)
        v[i].color = SDL_Color{channel(colors[i], 16), channel(colors[i], 8), channel(colors[i], 0), a};
    {
        // A hundredth of a pixel on keeps float error from picking the texel before when the
        // software path truncates these back to pixels; SDL refuses coordinates past 1.
        const double pw = page->width(), ph = page->height();
        auto uv = [](double px, double size) {
            return static_cast<float>(std::clamp((px + 0.01) / size, 0.0, 1.0));
        };
        const float u0 = uv(src.x, pw), u1 = uv(src.right(), pw);
        const float v0 = uv(src.y, ph), v1 = uv(src.bottom(), ph);
        v[0].tex_coord = {u0, v0};
        v[1].tex_coord = {u1, v0};
        v[2].tex_coord = {u1, v1};
        v[3].tex_coord = {u0, v1};
    }
    if (_software && upright) {
        // SDL's software path cuts an upright quad's place and its size to whole pixels each on
        // its own, which leaves a pixel uncovered between neighbours at some fractional places.
        // Both edges cut down the same way, neighbours share their edge exactly.
        const float x0 = std::floor(v[0].position.x), x1 = std::floor(v[2].position.x);
        const float y0 = std::floor(v[0].position.y), y1 = std::floor(v[2].position.y);
        if (x1 > x0 && y1 > y0) {
            v[0].position = {x0, y0};
            v[1].position = {x1, y0};
            v[2].position = {x1, y1};
            v[3].position = {x0, y1};
            area = Rectangle{x0, y0, x1 - x0, y1 - y0};
        }
    }
    // An upright quad is cut to the clip here: SDL's software blitter rounds the source of a
    // clipped, stretched rectangle to whole texels, which loses small sources altogether.
    if (upright && (area.x < c.x || area.y < c.y || area.right() > c.right() || area.bottom() > c.bottom())) {
        const float x0 = v[0].position.x, x1 = v[2].position.x, y0 = v[0].position.y, y1 = v[2].position.y;
        const float cu0 = v[0].tex_coord.x, cu1 = v[2].tex_coord.x, cv0 = v[0].tex_coord.y,
                    cv1 = v[2].tex_coord.y;
        const float nx0 = std::max(x0, float(c.x)), nx1 = std::min(x1, float(c.right()));
        const float ny0 = std::max(y0, float(c.y)), ny1 = std::min(y1, float(c.bottom()));
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        const float nu0 = lerp(cu0, cu1, (nx0 - x0) / (x1 - x0)),
                    nu1 = lerp(cu0, cu1, (nx1 - x0) / (x1 - x0));
        const float nv0 = lerp(cv0, cv1, (ny0 - y0) / (y1 - y0)),
                    nv1 = lerp(cv0, cv1, (ny1 - y0) / (y1 - y0));
        v[0].position = {nx0, ny0};
        v[1].position = {nx1, ny0};
        v[2].position = {nx1, ny1};
        v[3].position = {nx0, ny1};
        v[0].tex_coord = {nu0, nv0};
        v[1].tex_coord = {nu1, nv0};
        v[2].tex_coord = {nu1, nv1};
        v[3].tex_coord = {nu0, nv1};
    }

    bool opaque = a == 255 && page->isOpaque();
    SDL_BlendMode blend = sdlBlend(blendMode(), opaque);
    if (!_vertices.empty() && (texture != _batchTexture || blend != _batchBlend)) flush();
    _batchTexture = texture;
    _batchPage = page;
    _batchBlend = blend;
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), v, v + 4);
    // Triangles share the top-left to bottom-right diagonal.
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    _indices.insert(_indices.end(), idx, idx + 6);
    ++_stats.quads;
}

std::size_t Renderer::TurnKeyHash::operator()(const TurnKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.version);
    for (int v : {k.x, k.y, k.w, k.h, k.turn}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

bool Renderer::turnedRegion(TexturePage*& page, Rectangle& source, int turn) {
    // What is batched may draw from a page about to be emptied: send it first.
    if (auto r = _turnedAtlas.find(*page, source, turn, [this] { flush(); })) {
        page = r->page;
        source = r->source;
        return true;
    }
    TexturePage* copy = turnedCopy(page, source, turn);
    if (!copy) return false;
    page = copy;
    source = {0, 0, double(copy->width()), double(copy->height())};
    return true;
}

TexturePage* Renderer::turnedCopy(TexturePage* page, const Rectangle& source, int turn) {
    SDL_Surface* from = page->surface();
    if (!from) return nullptr;
    const int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
    const int sw = static_cast<int>(std::lround(source.width)),
              sh = static_cast<int>(std::lround(source.height));
    if (sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > from->w || sy + sh > from->h) return nullptr;
    TurnKey key{page->version(), sx, sy, sw, sh, turn};
    if (auto it = _turned.find(key); it != _turned.end()) {
        _turnedOrder.splice(_turnedOrder.begin(), _turnedOrder, it->second.lru);
        return it->second.page.get();
    }
    const bool swap = turn & 1, mirrorX = turn & 2, mirrorY = turn & 4;
    const int w = swap ? sh : sw, h = swap ? sw : sh;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!to) return nullptr;
    SDL_LockSurface(from);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch);
        for (int x = 0; x < w; ++x) {
            int cx = mirrorX ? w - 1 - x : x, cy = mirrorY ? h - 1 - y : y;
            int u = swap ? cy : cx, v = swap ? cx : cy;
            out[x] = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                      (sy + v) * from->pitch + (sx + u) * 4);
        }
    }
    SDL_UnlockSurface(from);
    _turnedOrder.push_front(key);
    _turned[key] = Turned{std::make_shared<TexturePage>(to, page->name()), _turnedOrder.begin()};
    _turnedBytes += std::size_t(w) * h * 4;
    // Keep the copies within a budget, dropping the least recently used.
    constexpr std::size_t kBudget = 16u << 20;
    // What is batched may draw from a copy about to go: send it first.
    if (_turnedBytes > kBudget) flush();
    while (_turnedBytes > kBudget && _turnedOrder.size() > 1) {
        auto it = _turned.find(_turnedOrder.back());
        _turnedBytes -= std::size_t(it->second.page->width()) * it->second.page->height() * 4;
        _turned.erase(it);
        _turnedOrder.pop_back();
    }
    return _turned[key].page.get();
}

void Renderer::flush() {
    if (_vertices.empty() || !_renderer) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    SDL_BlendMode blend = _batchBlend;
    int ok = _batchTexture ? SDL_SetTextureBlendMode(_batchTexture, blend)
                           : SDL_SetRenderDrawBlendMode(_renderer, blend);
    if (ok != 0 && blend == _screenBlend) {
        // No custom blending here (the software renderer): adding is the nearest.
        _screenSupported = false;
        blend = SDL_BLENDMODE_ADD;
        if (_batchTexture)
            SDL_SetTextureBlendMode(_batchTexture, blend);
        else
            SDL_SetRenderDrawBlendMode(_renderer, blend);
    }
    SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    ++_stats.drawCalls;
    _vertices.clear();
    _indices.clear();
}

void Renderer::pushClipRect(const Rectangle& local) {
    flush();
    _clips.push_back(intersect(matrix().transformRect(local), clip()));
    applyClip();
}

void Renderer::popClipRect() {
    flush();
    if (!_clips.empty()) _clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (!_renderer) return;
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const Rectangle& c = _clips.back();
    if (c.isEmpty()) return;  // nothing is drawn while the clip is empty
    int l = static_cast<int>(std::floor(c.x)), t = static_cast<int>(std::floor(c.y));
    int r = static_cast<int>(std::ceil(c.right())), b = static_cast<int>(std::ceil(c.bottom()));
    SDL_Rect rect{l, t, r - l, b - t};
    SDL_RenderSetClipRect(_renderer, &rect);
}

}  // namespace plat
