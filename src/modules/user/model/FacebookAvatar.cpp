#include "modules/user/model/FacebookAvatar.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Folders.h"
#include "platform/io/ImageCodec.h"

namespace qm {

namespace {

bool isIdCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

// "https://" and a host (with an optional port), nothing after it but one optional '/'.
std::optional<std::string> plainHttpsOrigin(std::string_view service) {
    constexpr std::string_view scheme = "https://";
    if (service.size() <= scheme.size() || service.substr(0, scheme.size()) != scheme) return std::nullopt;
    std::string_view host = service.substr(scheme.size());
    if (!host.empty() && host.back() == '/') host.remove_suffix(1);
    if (host.empty()) return std::nullopt;
    const bool plain = std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '-' || c == ':';
    });
    if (!plain) return std::nullopt;
    return std::string(scheme) + std::string(host);
}

std::uint32_t bigEndian(const plat::Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// The decoder makes its picture as large as the first frame says, whatever the screen size:
// walk to that frame as the decoder does (extensions skipped, stray bytes passed over).
std::pair<int, int> gifSize(const plat::Bytes& b) {
    int w = b[6] | (b[7] << 8), h = b[8] | (b[9] << 8);
    std::size_t at = 13;
    if (b.size() >= 13 && (b[10] & 0x80)) at += 3u << ((b[10] & 0x07) + 1);
    while (at < b.size()) {
        const std::uint8_t c = b[at++];
        if (c == ';') break;
        if (c == '!') {
            ++at;  // the extension's label, then its sub-blocks up to an empty one
            while (at < b.size() && b[at] != 0) at += 1u + b[at];
            ++at;
            continue;
        }
        if (c != ',') continue;
        if (at + 8 <= b.size()) {
            w = std::max(w, b[at + 4] | (b[at + 5] << 8));
            h = std::max(h, b[at + 6] | (b[at + 7] << 8));
        }
        break;
    }
    return {w, h};
}

}  // namespace

bool FacebookAvatar::isPlainId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), isIdCharacter);
}

std::optional<std::string> FacebookAvatar::pictureUrl(std::string_view id) {
    if (!isPlainId(id)) return std::nullopt;
    auto origin = plainHttpsOrigin(pictureService);
    if (!origin) return std::nullopt;
    return *origin + "/" + std::string(id) + "/picture?width=100&height=100";
}

plat::HttpOptions FacebookAvatar::downloadOptions() {
    plat::HttpOptions options;
    options.maxBytes = kMaxDownloadBytes;
    options.httpsOnly = true;  // the service answers with a redirect to its image host
    return options;
}

std::filesystem::path FacebookAvatar::filePath() {
    return plat::Folders::inDocuments(FILE_NAME);
}

std::optional<std::pair<int, int>> FacebookAvatar::headerSize(const plat::Bytes& b) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), png, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        const std::uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
        return std::make_pair(static_cast<int>(w), static_cast<int>(h));
    }
    if (b.size() >= 10 &&
        (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return gifSize(b);
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walk the segments up to the first frame header.
        std::size_t at = 2;
        while (at + 4 <= b.size()) {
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
            const std::size_t length = bigEndian(b, at + 2, 2);
            if (length < 2) return std::nullopt;
            const bool frame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > b.size() || length < 7) return std::nullopt;
                const int h = static_cast<int>(bigEndian(b, at + 5, 2));
                const int w = static_cast<int>(bigEndian(b, at + 7, 2));
                return std::make_pair(w, h);
            }
            if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data before any frame
            at += 2 + length;
        }
    }
    return std::nullopt;
}

bool FacebookAvatar::store(const plat::Bytes& downloaded, const std::filesystem::path& target,
                           std::string& error) {
    if (downloaded.empty() || downloaded.size() > kMaxDownloadBytes) {
        error = "the picture is empty or too large (" + std::to_string(downloaded.size()) + " bytes)";
        return false;
    }
    const auto size = headerSize(downloaded);
    if (!size) {
        error = "the download is not a PNG, JPEG or GIF picture";
        return false;
    }
    const auto sideOk = [](int side) { return side >= 1 && side <= kMaxSide; };
    if (!sideOk(size->first) || !sideOk(size->second)) {
        error = "the picture is " + std::to_string(size->first) + " by " + std::to_string(size->second) +
                " pixels; at most " + std::to_string(kMaxSide) + " by " + std::to_string(kMaxSide) +
                " are taken";
        return false;
    }
    SDL_Surface* surface = plat::ImageCodec::decode(downloaded.data(), downloaded.size(), error);
    if (!surface) return false;
    // The decoder has the last word on the size.
    if (!sideOk(surface->w) || !sideOk(surface->h)) {
        error = "the decoded picture is " + std::to_string(surface->w) + " by " + std::to_string(surface->h) +
                " pixels";
        SDL_FreeSurface(surface);
        return false;
    }
    plat::Bytes jpeg;
    const bool encoded = plat::ImageCodec::encodeJpeg(surface, jpeg, error, 100);
    SDL_FreeSurface(surface);
    if (!encoded) return false;
    return plat::FileIO::writeFileAtomic(target, jpeg, error);
}

}  // namespace qm
