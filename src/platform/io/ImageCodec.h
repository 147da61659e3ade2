#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/display/Texture.h"
#include "platform/io/FileIO.h"

struct SDL_Surface;

namespace plat {

// Image decoding (PNG, JPEG... through SDL_image) into texture pages, and JPEG encoding.
class ImageCodec {
  public:
    // An RGBA32 surface owned by the caller, or nullptr with a reason.
    static SDL_Surface* decode(const void* data, std::size_t size, std::string& error);
    // Whole-image textures; nullptr with a reason when the bytes are not an image.
    static TexturePtr decodeTexture(const void* data, std::size_t size, const std::string& name,
                                    std::string& error);
    static TexturePtr decodeTexture(const Bytes& bytes, const std::string& name, std::string& error) {
        return decodeTexture(bytes.data(), bytes.size(), name, error);
    }
    static TexturePtr loadTextureFile(const std::filesystem::path& path, std::string& error);

    // Images compiled into the executable (start-up pictures): decoded from memory, never a file.
    // A broken resource gives a visible placeholder and a log line.
    static TexturePtr embeddedTexture(const unsigned char* data, std::size_t size, const std::string& name);

    // JPEG bytes of the surface's pixels (alpha dropped); quality 1..100.
    static bool encodeJpeg(SDL_Surface* surface, Bytes& out, std::string& error, int quality = 100);
    static bool encodeJpeg(const TexturePage& page, Bytes& out, std::string& error, int quality = 100);

    // A magenta and black checker that stands in for a missing image.
    static TexturePtr placeholder(const std::string& name, int size = 32);
};

}  // namespace plat
