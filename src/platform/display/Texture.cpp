#include "platform/display/Texture.h"

#include <SDL.h>

namespace plat {

TexturePage::TexturePage(SDL_Surface* surface, std::string name) : _name(std::move(name)) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    if (!surface) surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    _surface = surface;
    _width = surface ? surface->w : 0;
    _height = surface ? surface->h : 0;
}

TexturePage::~TexturePage() { release(); }

std::uint32_t TexturePage::pixelRGBA(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
    SDL_LockSurface(_surface);
    const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
    const std::uint8_t* p = row + x * 4;
    std::uint32_t v = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    SDL_UnlockSurface(_surface);
    return v;
}

SDL_Texture* TexturePage::textureFor(SDL_Renderer* renderer) {
    if (_released || !renderer) return nullptr;
    if (_texture && _renderer == renderer) return _texture;
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _renderer = renderer;
    if (!_surface) return nullptr;
    _texture = SDL_CreateTextureFromSurface(renderer, _surface);
    if (_texture) SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    return _texture;
}

void TexturePage::adoptTexture(SDL_Texture* texture, SDL_Renderer* renderer) {
    if (_texture && _texture != texture) SDL_DestroyTexture(_texture);
    _texture = texture;
    _renderer = renderer;
}

void TexturePage::release() {
    if (_texture) SDL_DestroyTexture(_texture);
    if (_surface) SDL_FreeSurface(_surface);
    _texture = nullptr;
    _surface = nullptr;
    _renderer = nullptr;
    _released = true;
}

std::shared_ptr<Texture> Texture::fromPage(std::shared_ptr<TexturePage> page, std::string name) {
    Rectangle r{0, 0, double(page->width()), double(page->height())};
    return std::make_shared<Texture>(std::move(page), r, std::move(name));
}

std::shared_ptr<Texture> Texture::solid(int width, int height, std::uint32_t rgba, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s) {
        SDL_FillRect(s, nullptr,
                     SDL_MapRGBA(s->format, (rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff));
    }
    auto page = std::make_shared<TexturePage>(s, name);
    return fromPage(page, std::move(name));
}

}  // namespace plat
