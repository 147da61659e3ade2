#pragma once

#include <filesystem>
#include <string>

namespace plat {

// An advisory lock (flock) on one file, held until the object goes or release() is called. A
// second holder, in another process or through another open in this one, is refused at once.
// The system drops the lock with the process, so a game that was killed never leaves its folder
// locked.
class FolderLock {
  public:
    enum class Result {
        Held,         // this object holds the lock
        Busy,         // someone else holds it
        Unavailable,  // the file cannot be opened or locked at all (error() says why)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the file when it is missing. A file that can only be read (read-only storage) is
    // locked all the same.
    Result acquire(const std::filesystem::path& file);
    void release();
    bool held() const { return _fd >= 0; }
    const std::string& error() const { return _error; }

  private:
    int _fd = -1;
    std::string _error;
};

}  // namespace plat
