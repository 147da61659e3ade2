#include "platform/io/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace plat {

namespace {

std::string errnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

bool FileIO::isOtherThanFile(const fs::path& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;  // nothing there (or nothing reachable)
    if (S_ISREG(st.st_mode)) return false;
    error = "not a regular file: " + path.string();
    return true;
}

bool FileIO::readFile(const fs::path& path, Bytes& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    // A pipe, a device or a folder is refused before it is opened: opening a FIFO would wait for
    // a writer, and a device (a link to /dev/zero, say) never ends.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = errnoText("cannot open", path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path.string();
        return false;
    }
    // Non-blocking, in case the path was swapped for a pipe since: the open then returns at once
    // and the check below refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errnoText("cannot open", path);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path.string();
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = "file too large: " + path.string();
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("cannot read", path);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "file too large: " + path.string();
            ::close(fd);
            out.clear();
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

bool FileIO::writeFileAtomic(const fs::path& path, const void* data, std::size_t size, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    static std::atomic<unsigned> counter{0};
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText("cannot create", tmp);
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("cannot write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = errnoText("cannot finish", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = errnoText("cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool FileIO::appendFile(const fs::path& path, const std::string& text, std::string& error,
                        std::size_t rollOverBytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    struct stat st {};
    if (rollOverBytes > 0 && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) >= rollOverBytes) {
        fs::path old = path;
        old += ".old";
        if (::rename(path.c_str(), old.c_str()) != 0) {
            error = errnoText("cannot roll over", path);
            return false;
        }
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText("cannot open", path);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("cannot write", path);
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = errnoText("cannot finish", path);
        return false;
    }
    return true;
}

bool FileIO::isFile(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int FileIO::creationErrorIn(const fs::path& folder) {
    std::string probe = (folder / ".write-probe-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

}  // namespace plat
