#include "platform/io/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace plat {

namespace {

// A write-only SDL stream appending to a byte vector (SDL has none that grows).
struct VectorStream {
    Bytes* out;
    Sint64 pos = 0;
};

Sint64 vsSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<VectorStream*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 vsSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? s->pos
                                          : static_cast<Sint64>(s->out->size());
    Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before start");
    s->pos = to;
    return to;
}

size_t vsRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t vsWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    const size_t n = size * num;
    if (n == 0) return 0;
    const auto end = static_cast<size_t>(s->pos) + n;
    if (s->out->size() < end) s->out->resize(end);
    std::copy_n(static_cast<const std::uint8_t*>(ptr), n, s->out->data() + s->pos);
    s->pos = static_cast<Sint64>(end);
    return num;
}

int vsClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* vectorWriter(VectorStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = vsSize;
    rw->seek = vsSeek;
    rw->read = vsRead;
    rw->write = vsWrite;
    rw->close = vsClose;
    rw->hidden.unknown.data1 = &stream;
    return rw;
}

}  // namespace

SDL_Surface* ImageCodec::decode(const void* data, std::size_t size, std::string& error) {
    if (!data || size == 0) {
        error = "no image data";
        return nullptr;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = "image data too large";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        error = IMG_GetError();
        if (error.empty()) error = "not an image";
        return nullptr;
    }
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!converted) {
            error = SDL_GetError();
            return nullptr;
        }
        s = converted;
    }
    return s;
}

TexturePtr ImageCodec::decodeTexture(const void* data, std::size_t size, const std::string& name,
                                     std::string& error) {
    SDL_Surface* s = decode(data, size, error);
    if (!s) return nullptr;
    return Texture::fromPage(std::make_shared<TexturePage>(s, name), name);
}

TexturePtr ImageCodec::loadTextureFile(const std::filesystem::path& path, std::string& error) {
    Bytes bytes;
    if (!FileIO::readFile(path, bytes, error)) return nullptr;
    TexturePtr t = decodeTexture(bytes, path.filename().string(), error);
    if (!t) error = path.string() + ": " + error;
    return t;
}

TexturePtr ImageCodec::embeddedTexture(const unsigned char* data, std::size_t size, const std::string& name) {
    std::string error;
    if (TexturePtr t = decodeTexture(data, size, name, error)) return t;
    Log::line("Embedded image " + name + " cannot be decoded: " + error);
    return placeholder(name);
}

bool ImageCodec::encodeJpeg(SDL_Surface* surface, Bytes& out, std::string& error, int quality) {
    out.clear();
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        error = "no pixels to encode";
        return false;
    }
    VectorStream stream{&out};
    SDL_RWops* rw = vectorWriter(stream);
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    if (IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100)) != 0) {
        error = IMG_GetError();
        out.clear();
        return false;
    }
    if (out.empty()) {
        error = "JPEG encoder wrote nothing";
        return false;
    }
    return true;
}

bool ImageCodec::encodeJpeg(const TexturePage& page, Bytes& out, std::string& error, int quality) {
    if (page.released()) {
        error = "page released";
        return false;
    }
    return encodeJpeg(page.surface(), out, error, quality);
}

TexturePtr ImageCodec::placeholder(const std::string& name, int size) {
    size = std::max(size, 2);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
        const Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
        const int cell = std::max(1, size / 4);
        for (int y = 0; y < size; y += cell)
            for (int x = 0; x < size; x += cell) {
                SDL_Rect r{x, y, cell, cell};
                SDL_FillRect(s, &r, ((x / cell + y / cell) % 2) ? black : magenta);
            }
    }
    auto t = Texture::fromPage(std::make_shared<TexturePage>(s, name), name);
    t->markPlaceholder();
    return t;
}

}  // namespace plat
