#include "platform/display/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/display/SoftBlit.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

namespace plat {

namespace {
// Half-open native pixel bounds of four points.
Rectangle boundsOf(const SDL_Vertex* v) {
    const SDL_FRect box = boundsOfQuad(v);
    return {box.x, box.y, box.w, box.h};
}

Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}

Uint8 channel(std::uint32_t rgb, int shift) {
    return static_cast<Uint8>((rgb >> shift) & 0xff);
}

// Turned and scaled copies together (software renderer).
constexpr std::size_t kCopyBudget = 24u << 20;

// A hundredth of a pixel on keeps float error from picking the texel before when the software
// path truncates these back to pixels; SDL refuses coordinates past 1.
void setTexCoords(SDL_Vertex* v, const TexturePage& page, const Rectangle& src) {
    const double pw = page.width(), ph = page.height();
    auto uv = [](double px, double size) { return static_cast<float>(std::clamp((px + 0.01) / size, 0.0, 1.0)); };
    const float u0 = uv(src.x, pw), u1 = uv(src.right(), pw);
    const float v0 = uv(src.y, ph), v1 = uv(src.bottom(), ph);
    v[0].tex_coord = {u0, v0};
    v[1].tex_coord = {u1, v0};
    v[2].tex_coord = {u1, v1};
    v[3].tex_coord = {u0, v1};
}

TexturePage* whitePage() {
    static TexturePage* white = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        return new TexturePage(s, "white");
    }();
    return white;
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

void Renderer::beginFrame(std::uint32_t rgb, bool full) {
    _stats = {};
    _batchPage = nullptr;
    _turnedAtlas.nextFrame();
    _clips.clear();
    if (!_renderer) return;
    updateOutputSize();
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_retained) {
        // What the output holds is the last frame unless told otherwise.
        _wantFull = full || _previous.empty() || rgb != _clearRgb || _outputW != _keptW || _outputH != _keptH;
        _clearRgb = rgb;
        _keptW = _outputW, _keptH = _outputH;
        _kept.clear();
        _immediate = false;
        return;
    }
    SDL_SetRenderDrawColor(_renderer, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), 255);
    SDL_RenderClear(_renderer);
}

void Renderer::setRetained(bool on) {
    _retained = on;
    _immediate = !on;
    _previous.clear();
    _kept.clear();
}

void Renderer::endFrame() {
    flush();
    if (!_retained || _immediate) {
        _redrawn = FrameDiff::Result{true, {}};
        if (_retained) _previous.swap(_kept);
        _immediate = !_retained;
        return;
    }
    const SDL_Rect output{0, 0, _outputW, _outputH};
    _redrawn = _wantFull ? FrameDiff::Result{true, {output}} : FrameDiff::compare(_previous, _kept, output);
    if (_redrawn.full) {
        clearArea(nullptr);
        replay(nullptr);
    } else {
        for (const SDL_Rect& r : _redrawn.rects) {
            clearArea(&r);
            replay(&r);
        }
    }
    flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _previous.swap(_kept);
}

void Renderer::clearArea(const SDL_Rect* area) {
    flush();  // what is batched belongs to the area before (and its clip)
    SDL_RenderSetClipRect(_renderer, area);
    SDL_SetRenderDrawColor(_renderer, channel(_clearRgb, 16), channel(_clearRgb, 8), channel(_clearRgb, 0), 255);
    if (area) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(_renderer, area);
    } else {
        SDL_RenderClear(_renderer);
    }
}

void Renderer::replay(const SDL_Rect* area) {
    bool first = true;
    int clipped = 0;
    SDL_Rect current{0, 0, 0, 0};
    for (const DrawRecord& d : _kept) {
        if (area && !SDL_HasIntersection(&d.bounds, area)) continue;
        SDL_Rect clip{0, 0, 0, 0};
        int has = d.key.clipped;
        if (area) {
            if (!has) clip = *area;
            else if (!SDL_IntersectRect(&d.key.clip, area, &clip)) continue;
            has = 1;
        } else if (has) {
            clip = d.key.clip;
        }
        if (first || has != clipped || (has && !SDL_RectEquals(&clip, &current))) {
            flush();
            SDL_RenderSetClipRect(_renderer, has ? &clip : nullptr);
            first = false;
            clipped = has;
            current = clip;
        }
        SDL_Texture* texture = d.key.page->textureFor(_renderer);
        if (!texture) continue;
        if (area && d.key.page == whitePage() && drawnAsRectangle(d.key.v)) {
            // SDL clips a stretched texel by rounding it to nothing or a whole texel: a flat quad
            // is cut here instead, on the pixels SDL fills for it whole.
            SDL_Rect fill = softwareBlitOf(d.key.v, 1, 1).dest, cut;
            if (!SDL_IntersectRect(&fill, &clip, &cut)) continue;
            SDL_Vertex v[4];
            std::copy(d.key.v, d.key.v + 4, v);
            const float l = float(cut.x), r = float(cut.x + cut.w), t = float(cut.y), b = float(cut.y + cut.h);
            v[0].position = {l, t};
            v[1].position = {r, t};
            v[2].position = {r, b};
            v[3].position = {l, b};
            batch(d.key.page, texture, static_cast<SDL_BlendMode>(d.key.blend), v);
            continue;
        }
        batch(d.key.page, texture, static_cast<SDL_BlendMode>(d.key.blend), d.key.v);
    }
}

void Renderer::drawKeptNow() {
    if (!_retained || _immediate) return;
    _immediate = true;
    _wantFull = true;
    clearArea(nullptr);
    replay(nullptr);
    flush();
    applyClip();
}

void Renderer::beforePageChange() {
    flush();
    drawKeptNow();
}

void Renderer::record(TexturePage* page, SDL_BlendMode blend, const SDL_Vertex* v) {
    DrawRecord d;
    d.key.page = page;
    d.key.version = page->version();
    d.key.blend = static_cast<int>(blend);
    if (!_clips.empty()) {
        const Rectangle& c = _clips.back();
        const int l = static_cast<int>(std::floor(c.x)), t = static_cast<int>(std::floor(c.y));
        const int r = static_cast<int>(std::ceil(c.right())), b = static_cast<int>(std::ceil(c.bottom()));
        d.key.clipped = 1;
        d.key.clip = SDL_Rect{l, t, r - l, b - t};
    }
    std::copy(v, v + 4, d.key.v);
    d.measure(page->width(), page->height(), page == whitePage(), SDL_Rect{0, 0, _outputW, _outputH});
    _kept.push_back(d);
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
    TexturePage* white = whitePage();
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
        if (auto r = _turnedAtlas.find(*page, src, 0, [this] { beforePageChange(); })) {
            page = r->page;
            src = r->source;
            texture = page->textureFor(_renderer);
            if (!texture) return;
        }
    }

    const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    for (int i = 0; i < 4; ++i)
        v[i].color = SDL_Color{channel(colors[i], 16), channel(colors[i], 8), channel(colors[i], 0), a};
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
    setTexCoords(v, *page, src);
    if (_software && upright && page != white && drawnAsRectangle(v)) {
        // A scaled picture is drawn from a copy at its drawn (whole-pixel) size: SDL blits it
        // unscaled.
        const SoftwareBlit blit = softwareBlitOf(v, page->width(), page->height());
        if (blit.scaled())
            if (TexturePage* copy = scaledCopy(page, blit.source, blit.dest.w, blit.dest.h)) {
                page = copy;
                src = {0, 0, double(blit.dest.w), double(blit.dest.h)};
                texture = page->textureFor(_renderer);
                if (!texture) return;
                setTexCoords(v, *page, src);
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
    ++_stats.quads;
    _batchPage = page;
    if (_retained) record(page, blend, v);
    if (!_immediate) return;
    batch(page, texture, blend, v);
}

void Renderer::batch(TexturePage* page, SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v) {
    if (_target && page != whitePage() && (blend == SDL_BLENDMODE_NONE || blend == SDL_BLENDMODE_BLEND) &&
        drawnAsRectangle(v) && v[0].color.r == 255 && v[0].color.g == 255 && v[0].color.b == 255 &&
        (v[0].color.a == 255 || blend == SDL_BLENDMODE_BLEND) && SoftBlit::suits(page->surface(), _target)) {
        const SoftwareBlit b = softwareBlitOf(v, page->width(), page->height());
        if (!b.scaled()) {
            // An upright picture at its own size, faded or not: blitted here, several pixels at
            // a time, once what SDL has queued is drawn.
            flush();
            SDL_RenderFlush(_renderer);
            SDL_Rect clip;
            SDL_RenderGetClipRect(_renderer, &clip);
            const bool clipped = SDL_RenderIsClipEnabled(_renderer);
            SoftBlit::blit(page->surface(), b.source, _target, b.dest, clipped ? &clip : nullptr,
                           blend == SDL_BLENDMODE_BLEND, v[0].color.a);
            ++_stats.blits;
            return;
        }
    }
    if (_software && blend == SDL_BLENDMODE_NONE && drawnAsRectangle(v) && texture == whitePage()->textureFor(_renderer)) {
        // An opaque flat rectangle: SDL would stretch the white texel over it through its
        // slowest (scaling, colour-modulating) blitter; a fill gives the same pixels.
        flush();
        const SDL_Rect fill = softwareBlitOf(v, 1, 1).dest;
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, v[0].color.r, v[0].color.g, v[0].color.b, 255);
        SDL_RenderFillRect(_renderer, &fill);
        ++_stats.drawCalls;
        return;
    }
    if (!_vertices.empty() && (texture != _batchTexture || blend != _batchBlend)) flush();
    _batchTexture = texture;
    _batchBlend = blend;
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), v, v + 4);
    // Triangles share the top-left to bottom-right diagonal.
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    _indices.insert(_indices.end(), idx, idx + 6);
}

std::size_t Renderer::TurnKeyHash::operator()(const TurnKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.version);
    for (int v : {k.x, k.y, k.w, k.h, k.turn, k.dw, k.dh}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

bool Renderer::turnedRegion(TexturePage*& page, Rectangle& source, int turn) {
    // What is batched may draw from a page about to be emptied: send it first.
    if (auto r = _turnedAtlas.find(*page, source, turn, [this] { beforePageChange(); })) {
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
    if (TexturePage* kept = keptCopy(key)) return kept;
    const bool swap = turn & 1, mirrorX = turn & 2, mirrorY = turn & 4;
    const int w = swap ? sh : sw, h = swap ? sw : sh;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from->format->format);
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
    return keepCopy(key, to, page->name());
}

TexturePage* Renderer::scaledCopy(TexturePage* page, const SDL_Rect& source, int w, int h) {
    SDL_Surface* from = page->surface();
    if (!from || w <= 0 || h <= 0 || source.w <= 0 || source.h <= 0 || source.x < 0 || source.y < 0 ||
        source.x + source.w > from->w || source.y + source.h > from->h)
        return nullptr;
    TurnKey key{page->version(), source.x, source.y, source.w, source.h, -1, w, h};
    if (TexturePage* kept = keptCopy(key)) return kept;
    if (std::size_t(w) * h * 4 > kCopyBudget / 4) return nullptr;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from->format->format);
    if (!to) return nullptr;
    // As SDL's software renderer scales a blended texture (linear filtering, as textures are
    // made): stretched into a picture of the drawn size, which is then blitted.
    SDL_Rect src = source, dst{0, 0, w, h};
    if (SDL_SoftStretchLinear(from, &src, to, &dst) != 0) {
        SDL_FreeSurface(to);
        return nullptr;
    }
    return keepCopy(key, to, page->name());
}

TexturePage* Renderer::keptCopy(const TurnKey& key) {
    auto it = _turned.find(key);
    if (it == _turned.end()) return nullptr;
    _turnedOrder.splice(_turnedOrder.begin(), _turnedOrder, it->second.lru);
    return it->second.page.get();
}

TexturePage* Renderer::keepCopy(const TurnKey& key, SDL_Surface* to, const std::string& name) {
    const int w = to->w, h = to->h;
    _turnedOrder.push_front(key);
    _turned[key] = Turned{std::make_shared<TexturePage>(to, name), _turnedOrder.begin()};
    _turnedBytes += std::size_t(w) * h * 4;
    // What is batched may draw from a copy about to go: send it first.
    if (_turnedBytes > kCopyBudget) beforePageChange();
    while (_turnedBytes > kCopyBudget && _turnedOrder.size() > 1) {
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
