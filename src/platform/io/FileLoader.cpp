#include "platform/io/FileLoader.h"

#include <algorithm>
#include <memory>

#include "platform/io/Folders.h"
#include "platform/io/ImageCodec.h"

namespace plat {

FileLoader::FileLoader(Clock& clock)
    : _pump(
          clock, [this] { pump(); }, this) {}

FileLoader::~FileLoader() = default;

FileLoader& FileLoader::main() {
    static FileLoader* loader = new FileLoader(Clock::main());
    return *loader;
}

RequestId FileLoader::add(std::function<void()> run, const Trackable* life) {
    RequestId id = _nextId++;
    _queue.push_back(Job{id, std::move(run), LifeGuard(life)});
    _pump.ensure();
    return id;
}

RequestId FileLoader::read(const std::filesystem::path& path, FileCallback done, const Trackable* life) {
    const RequestId id = _nextId;
    std::filesystem::path full = Folders::inApp(path);
    return add(
        [id, full, done = std::move(done)] {
            FileResult r;
            r.id = id;
            r.path = full;
            r.ok = FileIO::readFile(full, r.bytes, r.error);
            if (done) done(r);
        },
        life);
}

RequestId FileLoader::decodeImage(Bytes bytes, std::string name, ImageCallback done, const Trackable* life) {
    const RequestId id = _nextId;
    auto data = std::make_shared<Bytes>(std::move(bytes));
    return add(
        [id, data, name = std::move(name), done = std::move(done)] {
            ImageResult r;
            r.id = id;
            r.name = name;
            r.texture = ImageCodec::decodeTexture(*data, name, r.error);
            r.ok = r.texture != nullptr;
            if (done) done(r);
        },
        life);
}

RequestId FileLoader::readImage(const std::filesystem::path& path, ImageCallback done,
                                const Trackable* life) {
    const RequestId id = _nextId;
    std::filesystem::path full = Folders::inApp(path);
    return add(
        [id, full, done = std::move(done)] {
            ImageResult r;
            r.id = id;
            r.name = full.filename().string();
            Bytes bytes;
            if (FileIO::readFile(full, bytes, r.error))
                r.texture = ImageCodec::decodeTexture(bytes, r.name, r.error);
            if (!r.texture && r.error.find(full.string()) == std::string::npos)
                r.error = full.string() + ": " + r.error;
            r.ok = r.texture != nullptr;
            if (done) done(r);
        },
        life);
}

bool FileLoader::cancel(RequestId id) {
    auto it = std::find_if(_queue.begin(), _queue.end(), [&](const Job& j) { return j.id == id; });
    if (it == _queue.end()) return false;
    _queue.erase(it);
    return true;
}

void FileLoader::pump() {
    // Only what was asked before this frame; callbacks may queue more, or cancel what is left.
    const RequestId last = _nextId;
    while (!_queue.empty() && _queue.front().id < last) {
        Job job = std::move(_queue.front());
        _queue.pop_front();
        if (job.life.alive()) job.run();
    }
    if (_queue.empty()) _pump.detach();
}

}  // namespace plat
