#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/FileIO.h"
#include "platform/io/HttpClient.h"

namespace qm {

// The player's profile picture: where it comes from and how it is stored. The profile id
// arrives from the social network and is not trusted; the picture is checked before it
// replaces the stored one.
class FacebookAvatar {
  public:
    FacebookAvatar() = delete;

    static inline const std::string FILE_NAME = "facebookAvatar.jpg";
    // The social network's public picture service: scheme and host, https only.
    static inline std::string pictureService = "https://graph.facebook.com";
    static constexpr std::size_t kMaxIdLength = 64;
    static constexpr std::size_t kMaxDownloadBytes = 2u << 20;
    // 100 by 100 is asked for; anything far larger is not a profile picture.
    static constexpr int kMaxSide = 1024;

    // Digits, ASCII letters, '_' and '-', 1 to kMaxIdLength of them.
    static bool isPlainId(std::string_view id);
    // "<service>/<id>/picture?width=100&height=100", or nothing for an id that is not plain or
    // a service that is not a plain https origin.
    static std::optional<std::string> pictureUrl(std::string_view id);
    static plat::HttpOptions downloadOptions();
    // The picture file in the documents folder.
    static std::filesystem::path filePath();

    // Width and height from the image's header (PNG, JPEG, GIF), before anything is decoded.
    static std::optional<std::pair<int, int>> headerSize(const plat::Bytes& bytes);
    // Checks and decodes the downloaded bytes, encodes them as JPEG of quality 100 and puts the
    // file in place through a temporary file, so the earlier picture stays whole until then.
    static bool store(const plat::Bytes& downloaded, const std::filesystem::path& target, std::string& error);
};

}  // namespace qm
