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
    SDL_Texture* texture = nullptr;
    if (page) {
        texture = page->textureFor(_renderer);
        if (!texture) return;
    }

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
    // SDL's software renderer blits two triangles that make an upright rectangle as one
    // rectangle, reading the texture corners from the top-left and bottom-right points. That
    // loses quarter turns and mirroring, so such quads are moved off the grid by a hair and go
    // through the triangle path.
    if (_software && page && !(m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0)) {
        v[2].position.x += 1.0f / 256;
        v[2].position.y += 1.0f / 256;
    }

    const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    for (int i = 0; i < 4; ++i)
        v[i].color = SDL_Color{channel(colors[i], 16), channel(colors[i], 8), channel(colors[i], 0), a};
    if (page) {
        // A hundredth of a pixel inwards keeps float error from picking the neighbouring texel
        // when the software path truncates these back to pixels.
        const float pw = static_cast<float>(page->width()), ph = static_cast<float>(page->height());
        const float u0 = static_cast<float>(source.x + 0.01) / pw,
                    u1 = static_cast<float>(source.right() + 0.01) / pw;
        const float v0 = static_cast<float>(source.y + 0.01) / ph,
                    v1 = static_cast<float>(source.bottom() + 0.01) / ph;
        v[0].tex_coord = {u0, v0};
        v[1].tex_coord = {u1, v0};
        v[2].tex_coord = {u1, v1};
        v[3].tex_coord = {u0, v1};
    } else {
        for (auto& vx : v) vx.tex_coord = {0, 0};
    }

    bool opaque = a == 255 && (!page || page->isOpaque());
    SDL_BlendMode blend = sdlBlend(blendMode(), opaque);
    if (!_vertices.empty() && (texture != _batchTexture || blend != _batchBlend)) flush();
    _batchTexture = texture;
    _batchBlend = blend;
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), v, v + 4);
    // Triangles share the top-left to bottom-right diagonal.
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    _indices.insert(_indices.end(), idx, idx + 6);
    ++_stats.quads;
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
