#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

using Bytes = std::vector<std::uint8_t>;

// Plain synchronous file access for the loaders (which run it between frames).
class FileIO {
  public:
    static constexpr std::size_t kMaxReadBytes = 256u << 20;

    // False with a reason in `error` for a missing, unreadable or oversized file, or anything that
    // is not a regular file (a folder, a pipe, a device). Never waits on a pipe.
    static bool readFile(const std::filesystem::path& path, Bytes& out, std::string& error,
                         std::size_t maxBytes = kMaxReadBytes);
    // True (with the reason) when the path names something other than a regular file; false
    // for a regular file and for nothing at all.
    static bool isOtherThanFile(const std::filesystem::path& path, std::string& error);
    // Writes through a temporary file in the same folder and renames it over `path`, so a reader
    // (or a crash half-way) never sees a partly written file. Creates missing parent folders.
    static bool writeFileAtomic(const std::filesystem::path& path, const void* data, std::size_t size,
                                std::string& error);
    static bool writeFileAtomic(const std::filesystem::path& path, const Bytes& bytes, std::string& error) {
        return writeFileAtomic(path, bytes.data(), bytes.size(), error);
    }
    // Adds the text at the end of the file, creating it (and missing parent folders). A file
    // that has grown to `rollOverBytes` or more is first renamed to "<path>.old" (replacing an
    // older one), so a log that is only ever appended to stays bounded; 0 never rolls over.
    static bool appendFile(const std::filesystem::path& path, const std::string& text, std::string& error,
                           std::size_t rollOverBytes = 0);
    // A regular file is there.
    static bool isFile(const std::filesystem::path& path);
    // 0 when a new file can be made in the folder (one is made and removed again), else the
    // system's error number (EROFS, EACCES, ENOSPC...): what a write there would meet.
    static int creationErrorIn(const std::filesystem::path& folder);
};

}  // namespace plat
