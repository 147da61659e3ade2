#include "platform/display/RenderTexture.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Renderer.h"

namespace plat {

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    auto page = std::make_shared<TexturePage>(s, name);
    return std::make_shared<RenderTexture>(std::move(page), std::move(name));
}

RenderTexture::RenderTexture(std::shared_ptr<TexturePage> page, std::string name)
    : Texture(page, Rectangle{0, 0, double(page->width()), double(page->height())}, std::move(name)) {}

RenderTexture::~RenderTexture() {
    if (_target) SDL_DestroyTexture(_target);
}

bool RenderTexture::ensureTarget() {
    if (_target) return true;
    SDL_Renderer* sw = Renderer::offscreen().sdl();
    if (!sw || !page() || page()->released()) return false;
    _target = SDL_CreateTexture(sw, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, page()->width(),
                                page()->height());
    if (!_target) {
        Log::line(std::string("RenderTexture: cannot create a target: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderTarget(sw, _target);
    SDL_SetRenderDrawBlendMode(sw, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sw, 0, 0, 0, 0);
    SDL_RenderClear(sw);
    SDL_SetRenderTarget(sw, nullptr);
    return true;
}

void RenderTexture::draw(DisplayObject& object, std::optional<Matrix> placement, double alpha) {
    if (!ensureTarget()) return;
    Renderer& r = Renderer::offscreen();
    SDL_SetRenderTarget(r.sdl(), _target);
    r.beginFrameOnTarget();
    r.resetState(placement ? *placement : object.transformationMatrix());
    if (object.visible()) object.render(r, alpha);
    r.flush();
    readBack();
    SDL_SetRenderTarget(r.sdl(), nullptr);
}

void RenderTexture::clear() {
    if (!ensureTarget()) return;
    SDL_Renderer* sw = Renderer::offscreen().sdl();
    SDL_SetRenderTarget(sw, _target);
    SDL_SetRenderDrawBlendMode(sw, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sw, 0, 0, 0, 0);
    SDL_RenderClear(sw);
    readBack();
    SDL_SetRenderTarget(sw, nullptr);
}

void RenderTexture::readBack() {
    SDL_Surface* s = page()->surface();
    SDL_Renderer* sw = Renderer::offscreen().sdl();
    if (!s) return;
    SDL_RenderFlush(sw);
    SDL_LockSurface(s);
    SDL_RenderReadPixels(sw, nullptr, s->format->format, s->pixels, s->pitch);
    // Blending over transparent black leaves colours multiplied by their alpha; pages hold
    // straight alpha (the fourth byte in every pixel format of theirs).
    for (int y = 0; y < s->h; ++y) {
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            unsigned a = p[3];
            if (a == 0 || a == 255) continue;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min(255u, (p[c] * 255u + a / 2) / a));
        }
    }
    SDL_UnlockSurface(s);
    page()->markDirty();
}

}  // namespace plat
