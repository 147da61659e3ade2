#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace testsupport {

// A named pipe that no one writes to. A reader that opens it would wait for a writer for ever;
// after `releaseAfter` a writer opens and closes it, so such a reader comes back (with nothing
// read) and the test fails instead of hanging.
class Fifo {
  public:
    explicit Fifo(std::filesystem::path path, std::chrono::milliseconds releaseAfter = std::chrono::seconds(2))
        : _path(std::move(path)) {
        std::filesystem::create_directories(_path.parent_path());
        made = ::mkfifo(_path.c_str(), 0600) == 0;
        _releaser = std::thread([this, releaseAfter] {
            const auto until = std::chrono::steady_clock::now() + releaseAfter;
            while (!_stop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!_stop) {
                // Succeeds only while a reader waits in its open().
                int fd = ::open(_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~Fifo() {
        _stop = true;
        _releaser.join();
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made = false;

  private:
    std::filesystem::path _path;
    std::atomic<bool> _stop{false};
    std::thread _releaser;
};

// A link to a device that reads without end.
inline bool linkToEndlessDevice(const std::filesystem::path& at) {
    std::error_code ec;
    std::filesystem::create_directories(at.parent_path(), ec);
    std::filesystem::create_symlink("/dev/zero", at, ec);
    return !ec;
}

}  // namespace testsupport
