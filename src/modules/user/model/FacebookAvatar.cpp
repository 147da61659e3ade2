#include "modules/user/model/FacebookAvatar.h"

#include <algorithm>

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
    const auto header = plat::ImageCodec::readHeader(b.data(), b.size());
    if (!header || header->width > 0x7FFFFFFF || header->height > 0x7FFFFFFF) return std::nullopt;
    return std::make_pair(static_cast<int>(header->width), static_cast<int>(header->height));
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
    return plat::ImageCodec::saveAsJpeg(downloaded.data(), downloaded.size(), kMaxSide, target, error, 100);
}

}  // namespace qm
