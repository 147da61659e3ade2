#include "platform/assets/AssetStore.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/assets/AtlasFile.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"
#include "platform/core/LoopWake.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/WorkerPool.h"

namespace fs = std::filesystem;

namespace plat {

struct AssetStore::Decoded {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    // Filled on the worker, read on the main thread once done.
    std::string error;
    std::vector<std::string> warnings;
    AtlasFile atlas;
    SDL_Surface* surface = nullptr;

    ~Decoded() {
        if (surface) SDL_FreeSurface(surface);
    }
    void finish() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        cv.notify_all();
        wakeFrameLoop();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [this] { return done; });
    }
};

AssetStore::AssetStore(std::string name, Clock& clock)
    : _name(std::move(name)),
      _pump(
          clock, [this] { pump(); }, this) {}

AssetStore::~AssetStore() = default;

void AssetStore::loadFolder(const fs::path& folder, ProgressHandler onProgress, CompleteHandler onComplete,
                            const Trackable* life) {
    Job job;
    job.folder = Folders::inApp(folder);
    job.onProgress = std::move(onProgress);
    job.onComplete = std::move(onComplete);
    job.life = LifeGuard(life);
    // Listed now, so decoding starts at once; what it finds is reported from the frames.
    list(job);
    _jobs.push_back(std::move(job));
    _pump.ensure();
}

double AssetStore::progress() const {
    if (_jobs.empty()) return 1.0;
    const Job& j = _jobs.front();
    if (!j.listed || j.files.empty()) return 0.0;
    return static_cast<double>(j.done) / static_cast<double>(j.files.size());
}

void AssetStore::list(Job& job) {
    job.listed = true;
    std::error_code ec;
    if (!fs::is_directory(job.folder, ec)) {
        Log::line("AssetStore " + _name + ": no asset folder " + job.folder.string());
        return;
    }
    for (fs::directory_iterator it(job.folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->path().extension() == ".json" && it->is_regular_file(fileEc)) job.files.push_back(it->path());
    }
    if (ec) Log::line("AssetStore " + _name + ": cannot list " + job.folder.string() + ": " + ec.message());
    std::sort(job.files.begin(), job.files.end());
    if (job.files.empty()) Log::line("AssetStore " + _name + ": no atlas in " + job.folder.string());
    for (const fs::path& file : job.files) {
        auto d = std::make_shared<Decoded>();
        job.decoded.push_back(d);
        WorkerPool::shared().post([file, d] {
            decode(file, *d);
            d->finish();
        });
    }
}

void AssetStore::pump() {
    LifeGuard self(this);
    int budget = _filesPerFrame;
    while (!_jobs.empty() && budget > 0) {
        Job& job = _jobs.front();
        if (!job.listed) list(job);
        if (job.done < job.files.size()) {
            // Keep the decoded pixels only until their page exists.
            std::shared_ptr<Decoded> d = std::move(job.decoded[job.done]);
            d->wait();
            addAtlas(job.files[job.done], *d);
            d.reset();
            ++job.done;
            --budget;
            if (job.done < job.files.size()) {
                // Copied out: the handler may queue another folder, which moves the queue.
                ProgressHandler progress = job.onProgress;
                const double ratio = static_cast<double>(job.done) / static_cast<double>(job.files.size());
                if (progress && job.life.alive()) progress(ratio);
                if (!self.alive()) return;
                continue;
            }
        }
        // Every file of the folder has been tried: exactly one 1.0, then completion.
        Job finished = std::move(_jobs.front());
        _jobs.pop_front();
        if (_verbose)
            Log::line("AssetStore " + _name + ": loaded " + finished.folder.string() + " (" +
                      std::to_string(_textures.size()) + " textures)");
        if (finished.life.alive() && finished.onProgress) finished.onProgress(1.0);
        if (!self.alive()) return;
        if (finished.life.alive() && finished.onComplete) finished.onComplete();
        if (!self.alive()) return;
    }
    if (_jobs.empty()) _pump.detach();
}

void AssetStore::decode(const fs::path& description, Decoded& out) {
    // Worker thread: files and pixels only, nothing of the store.
    Bytes bytes;
    if (!FileIO::readFile(description, bytes, out.error)) return;
    if (!AtlasFile::parse(std::string(bytes.begin(), bytes.end()), out.atlas, out.error, &out.warnings)) return;
    // A page of a group is decoded when a screen first asks for one of its pictures.
    if (isOnDemand(out.atlas)) return;
    out.surface = ImageCodec::loadSurfaceFile(description.parent_path() / out.atlas.image, out.error,
                                              TexturePage::pixelFormat());
}

bool AssetStore::isOnDemand(const AtlasFile& atlas) {
    return !atlas.group.empty() && atlas.width > 0 && atlas.height > 0;
}

void AssetStore::addAtlas(const fs::path& description, Decoded& decoded) {
    const std::string where = "AssetStore " + _name + ": ";
    for (const auto& w : decoded.warnings) Log::line(where + description.filename().string() + ": " + w);
    const AtlasFile& atlas = decoded.atlas;
    const bool onDemand = decoded.error.empty() && isOnDemand(atlas);
    if (!decoded.surface && !onDemand) {
        Log::line(where + "skipped " + description.string() + ": " + decoded.error);
        return;
    }
    const fs::path imagePath = description.parent_path() / atlas.image;
    auto decodeAgain = [imagePath]() -> SDL_Surface* {
        std::string error;
        SDL_Surface* s = ImageCodec::loadSurfaceFile(imagePath, error, TexturePage::pixelFormat());
        if (!s) Log::line("AssetStore: cannot decode " + imagePath.string() + ": " + error);
        return s;
    };
    std::shared_ptr<TexturePage> page;
    if (onDemand) {
        page = std::make_shared<TexturePage>(atlas.width, atlas.height, atlas.image, decodeAgain);
        _groups[atlas.group].push_back(page);
    } else {
        page = std::make_shared<TexturePage>(std::exchange(decoded.surface, nullptr), atlas.image);
        // Pixels go once the GPU has them; decoded again from the file should they be wanted.
        page->setReleasePixelsAfterUpload(true, decodeAgain);
        page->upload();
    }
    if ((atlas.width && atlas.width != page->width()) || (atlas.height && atlas.height != page->height()))
        Log::line(where + atlas.image + " is " + std::to_string(page->width()) + "x" +
                  std::to_string(page->height()) + ", its description says " + std::to_string(atlas.width) +
                  "x" + std::to_string(atlas.height));
    std::size_t added = 0;
    for (const AtlasFrame& f : atlas.frames) {
        if (static_cast<long long>(f.x) + f.w > page->width() ||
            static_cast<long long>(f.y) + f.h > page->height()) {
            Log::line(where + "frame \"" + f.name + "\" lies outside " + atlas.image);
            continue;
        }
        if (_textures.count(f.name)) {
            Log::line(where + "duplicate texture \"" + f.name + "\" in " + description.filename().string() +
                      ", the first one stays");
            continue;
        }
        Rectangle region{double(f.x), double(f.y), double(f.w), double(f.h)};
        _textures.emplace(f.name, std::make_shared<Texture>(page, region, f.name));
        ++added;
    }
    if (_verbose)
        Log::line(where + "loaded " + description.filename().string() + " (" + std::to_string(added) +
                  " textures)");
}

TexturePtr AssetStore::placeholderFor(const std::string& name) {
    auto it = _placeholders.find(name);
    if (it != _placeholders.end()) return it->second;
    if (!_placeholderPage) _placeholderPage = ImageCodec::placeholder("placeholder")->sharedPage();
    Rectangle whole{0, 0, double(_placeholderPage->width()), double(_placeholderPage->height())};
    auto t = std::make_shared<Texture>(_placeholderPage, whole, name);
    t->markPlaceholder();
    _placeholders.emplace(name, t);
    return t;
}

void AssetStore::prefetchGroupOf(const TexturePage* page) {
    if (!page || !page->onDemand() || page->hasPixels()) return;
    for (auto& [group, pages] : _groups)
        if (std::any_of(pages.begin(), pages.end(), [&](const auto& p) { return p.get() == page; })) {
            // The whole group: a screen that shows one of its pictures soon shows the others.
            for (auto& p : pages) p->prefetch();
            return;
        }
}

bool AssetStore::decoding() const {
    for (const auto& [group, pages] : _groups)
        for (const auto& p : pages)
            if (p->decoding()) return true;
    return false;
}

std::size_t AssetStore::releaseUnusedGroups() {
    // A picture handed out and still held by a view counts beyond the store's own reference.
    std::set<const TexturePage*> used;
    for (const auto& [name, texture] : _textures)
        if (texture.use_count() > 1) used.insert(texture->page());
    std::size_t freed = 0;
    for (auto& [group, pages] : _groups) {
        const bool inUse =
            std::any_of(pages.begin(), pages.end(), [&](const auto& p) { return used.count(p.get()) != 0; });
        if (inUse) continue;
        for (auto& p : pages)
            if (p->hasPixels() || p->decoding()) {
                p->evict();
                ++freed;
            }
    }
    return freed;
}

TexturePtr AssetStore::getTexture(const std::string& name) {
    auto it = _textures.find(name);
    if (it != _textures.end()) {
        prefetchGroupOf(it->second->page());
        return it->second;
    }
    if (!_placeholders.count(name)) Log::line("AssetStore " + _name + ": no texture \"" + name + "\"");
    return placeholderFor(name);
}

std::vector<TexturePtr> AssetStore::getTextures(const std::string& prefix) {
    std::vector<TexturePtr> out;
    for (auto it = _textures.lower_bound(prefix); it != _textures.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->second);
    }
    if (!out.empty()) prefetchGroupOf(out.front()->page());
    if (out.empty()) {
        // One placeholder frame keeps a clip drawable (and visible) instead of empty.
        const std::string key = prefix + "*";
        if (!_placeholders.count(key))
            Log::line("AssetStore " + _name + ": no textures start with \"" + prefix + "\"");
        out.push_back(placeholderFor(key));
    }
    return out;
}

std::vector<std::string> AssetStore::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto it = _textures.lower_bound(prefix); it != _textures.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

void AssetStore::addTexture(const std::string& name, TexturePtr texture) {
    if (!texture) return;
    _textures[name] = std::move(texture);
}

std::size_t AssetStore::releasePageOf(const std::string& textureName) {
    auto it = _textures.find(textureName);
    if (it == _textures.end()) return 0;
    std::shared_ptr<TexturePage> page = it->second->sharedPage();
    std::size_t n = std::erase_if(_textures, [&](const auto& e) { return e.second->sharedPage() == page; });
    // Placeholders handed out for these names before are still valid; new look-ups log again.
    if (page) page->release();
    return n;
}

}  // namespace plat
