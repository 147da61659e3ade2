#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/display/Texture.h"
#include "platform/io/FileIO.h"

struct SDL_Surface;

namespace plat {

// Image decoding (PNG, JPEG and GIF through SDL_image) into texture pages, and JPEG encoding.
class ImageCodec {
  public:
    // Pictures larger than this are refused from their header, before the decoder allocates
    // for them (a few bytes of header can ask for gigabytes). Atlas pages are 2048 square.
    static constexpr int kMaxSide = 8192;
    static constexpr std::int64_t kMaxPixels = std::int64_t(4096) * 4096;

    struct HeaderInfo {
        const char* type;  // "PNG", "JPG" or "GIF", as SDL_image names its decoders
        std::int64_t width, height;
    };
    // What the header of PNG, JPEG or GIF bytes says; nullopt for anything else (or a header
    // too broken to tell).
    static std::optional<HeaderInfo> readHeader(const void* data, std::size_t size);

    // An RGBA32 surface owned by the caller, or nullptr with a reason.
    static SDL_Surface* decode(const void* data, std::size_t size, std::string& error);
    // Whole-image textures; nullptr with a reason when the bytes are not an image.
    static TexturePtr decodeTexture(const void* data, std::size_t size, const std::string& name,
                                    std::string& error);
    static TexturePtr decodeTexture(const Bytes& bytes, const std::string& name, std::string& error) {
        return decodeTexture(bytes.data(), bytes.size(), name, error);
    }
    static TexturePtr loadTextureFile(const std::filesystem::path& path, std::string& error);
    // A file decoded into an RGBA32 surface owned by the caller (safe on any thread), or nullptr
    // with a reason that names the file. `format`, when given, is the surface's format instead
    // (the texture pages', so the conversion happens on the caller's thread, not at page making).
    static SDL_Surface* loadSurfaceFile(const std::filesystem::path& path, std::string& error,
                                        std::uint32_t format = 0);

    // Images compiled into the executable (start-up pictures): decoded from memory, never a file.
    // A broken resource gives a visible placeholder and a log line.
    static TexturePtr embeddedTexture(const unsigned char* data, std::size_t size, const std::string& name);

    // Decodes the picture and writes it as a JPEG file of that quality, through a temporary file
    // so that an earlier file stays whole until then. A picture with a side past `maxSide`, by
    // its header or once decoded, is refused.
    static bool saveAsJpeg(const void* data, std::size_t size, int maxSide, const std::filesystem::path& target,
                           std::string& error, int quality = 100);

    // JPEG bytes of the surface's pixels (alpha dropped); quality 1..100.
    static bool encodeJpeg(SDL_Surface* surface, Bytes& out, std::string& error, int quality = 100);
    static bool encodeJpeg(const TexturePage& page, Bytes& out, std::string& error, int quality = 100);

    // A magenta and black checker that stands in for a missing image.
    static TexturePtr placeholder(const std::string& name, int size = 32);
};

}  // namespace plat
