#include "platform/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

FolderLock::~FolderLock() {
    release();
}

FolderLock::Result FolderLock::acquire(const std::filesystem::path& file) {
    release();
    _error.clear();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A read-only folder or file: flock needs no write access.
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        _error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Result::Busy;
        _error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return Result::Unavailable;
    }
    _fd = fd;
    return Result::Held;
}

void FolderLock::release() {
    if (_fd < 0) return;
    // Closing the only descriptor of the open file drops the lock.
    ::close(_fd);
    _fd = -1;
}

}  // namespace plat
