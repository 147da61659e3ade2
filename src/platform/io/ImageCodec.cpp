#include "platform/io/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <utility>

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

std::uint32_t bigEndian(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

std::optional<ImageCodec::HeaderInfo> jpegHeader(const std::uint8_t* b, std::size_t size) {
    // Walk the segments up to the first frame header.
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (b[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const std::size_t length = bigEndian(b + at + 2, 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size || length < 7) return std::nullopt;
            return ImageCodec::HeaderInfo{"JPG", bigEndian(b + at + 7, 2), bigEndian(b + at + 5, 2)};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data before any frame
        at += 2 + length;
    }
    return std::nullopt;
}

// The decoder makes its picture as large as the first frame says, whatever the screen says:
// walk to that frame as the decoder does (extensions skipped, stray bytes passed over).
std::optional<ImageCodec::HeaderInfo> gifHeader(const std::uint8_t* b, std::size_t size) {
    if (size < 10) return std::nullopt;
    std::int64_t w = b[6] | (b[7] << 8), h = b[8] | (b[9] << 8);
    std::size_t at = 13;
    if (size >= 13 && (b[10] & 0x80)) at += 3u << ((b[10] & 0x07) + 1);  // global colour table
    while (at < size) {
        const std::uint8_t c = b[at++];
        if (c == 0x3B) break;  // trailer
        if (c == 0x21) {
            ++at;  // the extension's label, then its sub-blocks up to an empty one
            while (at < size && b[at] != 0) at += 1u + b[at];
            ++at;
            continue;
        }
        if (c != 0x2C) continue;
        if (at + 8 <= size) {
            w = std::max<std::int64_t>(w, b[at + 4] | (b[at + 5] << 8));
            h = std::max<std::int64_t>(h, b[at + 6] | (b[at + 7] << 8));
        }
        break;
    }
    return ImageCodec::HeaderInfo{"GIF", w, h};
}

}  // namespace

std::optional<ImageCodec::HeaderInfo> ImageCodec::readHeader(const void* data, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(data);
    if (!b) return std::nullopt;
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && std::equal(png, png + 8, b) && std::equal(b + 12, b + 16, "IHDR"))
        return HeaderInfo{"PNG", bigEndian(b + 16, 4), bigEndian(b + 20, 4)};
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xD8) return jpegHeader(b, size);
    if (size >= 6 && (std::equal(b, b + 6, "GIF87a") || std::equal(b, b + 6, "GIF89a")))
        return gifHeader(b, size);
    return std::nullopt;
}

SDL_Surface* ImageCodec::decode(const void* data, std::size_t size, std::string& error) {
    if (!data || size == 0) {
        error = "no image data";
        return nullptr;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = "image data too large";
        return nullptr;
    }
    const std::optional<HeaderInfo> header = readHeader(data, size);
    if (!header) {
        error = "not a PNG, JPEG or GIF image";
        return nullptr;
    }
    if (header->width > kMaxSide || header->height > kMaxSide ||
        header->width * header->height > kMaxPixels) {
        error = "image of " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                " pixels is too large";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    // The decoder the header was read for, whatever else the bytes might pass for.
    SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, header->type);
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
    SDL_Surface* s = loadSurfaceFile(path, error);
    if (!s) return nullptr;
    const std::string name = path.filename().string();
    return Texture::fromPage(std::make_shared<TexturePage>(s, name), name);
}

SDL_Surface* ImageCodec::loadSurfaceFile(const std::filesystem::path& path, std::string& error,
                                         std::uint32_t format) {
    Bytes bytes;
    if (!FileIO::readFile(path, bytes, error)) return nullptr;
    SDL_Surface* s = decode(bytes.data(), bytes.size(), error);
    if (!s) {
        error = path.string() + ": " + error;
        return nullptr;
    }
    if (format == SDL_PIXELFORMAT_ARGB8888 && s->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(s) &&
        s->pitch == s->w * 4) {
        // Red and blue swapped in place, and the pixels handed to a surface of the other order:
        // a page in memory once, not twice while it is converted.
        auto* p = static_cast<Uint8*>(s->pixels);
        for (std::size_t i = 0, n = std::size_t(s->w) * s->h; i < n; ++i, p += 4) std::swap(p[0], p[2]);
        if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, format)) {
            // It owns the pixels now, freed the way they were allocated.
            view->flags = (view->flags & ~SDL_PREALLOC) | (s->flags & SDL_SIMD_ALIGNED);
            s->flags |= SDL_PREALLOC;
            SDL_FreeSurface(s);
            return view;
        }
        p = static_cast<Uint8*>(s->pixels);
        for (std::size_t i = 0, n = std::size_t(s->w) * s->h; i < n; ++i, p += 4) std::swap(p[0], p[2]);
    }
    if (format && s->format->format != format) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
        SDL_FreeSurface(s);
        if (!converted) error = path.string() + ": " + SDL_GetError();
        s = converted;
    }
    return s;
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

bool ImageCodec::saveAsJpeg(const void* data, std::size_t size, int maxSide, const std::filesystem::path& target,
                            std::string& error, int quality) {
    SDL_Surface* surface = decode(data, size, error);
    if (!surface) return false;
    // The decoder has the last word on the size.
    if (surface->w > maxSide || surface->h > maxSide) {
        error = "the decoded picture is " + std::to_string(surface->w) + " by " + std::to_string(surface->h) +
                " pixels";
        SDL_FreeSurface(surface);
        return false;
    }
    Bytes jpeg;
    const bool encoded = encodeJpeg(surface, jpeg, error, quality);
    SDL_FreeSurface(surface);
    return encoded && FileIO::writeFileAtomic(target, jpeg, error);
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
