#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/display/Texture.h"
#include "platform/io/FileIO.h"
#include "platform/io/FramePump.h"

namespace plat {

using RequestId = std::uint64_t;

struct FileResult {
    RequestId id = 0;
    std::filesystem::path path;
    bool ok = false;
    std::string error;
    Bytes bytes;
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct ImageResult {
    RequestId id = 0;
    std::string name;
    bool ok = false;
    std::string error;
    TexturePtr texture;
};

// Asynchronous local reads and image decodes. Work requested now is done on the next frame and its
// callback runs there, on the main thread; never inside the call that asked for it (start-up
// relies on a read of a shipped file arriving after the call returns). A request made from a
// callback waits for the frame after.
class FileLoader : public Trackable {
  public:
    using FileCallback = std::function<void(FileResult&)>;
    using ImageCallback = std::function<void(ImageResult&)>;

    explicit FileLoader(Clock& clock = Clock::main());
    ~FileLoader() override;
    static FileLoader& main();

    // A relative path is read from the application folder.
    RequestId read(const std::filesystem::path& path, FileCallback done, const Trackable* life = nullptr);
    // Decodes image bytes (JPEG, PNG) into a whole-page texture named `name`.
    RequestId decodeImage(Bytes bytes, std::string name, ImageCallback done, const Trackable* life = nullptr);
    // Read then decode, one callback.
    RequestId readImage(const std::filesystem::path& path, ImageCallback done,
                        const Trackable* life = nullptr);

    bool cancel(RequestId id);
    std::size_t pendingCount() const { return _queue.size(); }

    // Runs the work that was pending when called (the frame handler calls it).
    void pump();

  private:
    struct Job {
        RequestId id;
        std::function<void()> run;
        LifeGuard life;
    };
    RequestId add(std::function<void()> run, const Trackable* life);

    FramePump _pump;
    RequestId _nextId = 1;
    std::deque<Job> _queue;
};

}  // namespace plat
