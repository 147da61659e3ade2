#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/Texture.h"
#include "platform/assets/AtlasFile.h"
#include "platform/io/FramePump.h"

namespace plat {

// Textures by name, loaded from folders of atlases (pages "atlasN.png" with "atlasN.json").
// A folder loads in the background: its atlases are read and decoded side by side on worker
// threads from the moment it is asked for, and taken in between frames, a few a frame in name
// order (a frame waits for the next one's decoding if need be), reporting progress from 0 to 1;
// it always completes: a missing folder or a broken or missing file is logged and skipped.
// Look-ups: a texture by exact name, or every texture whose name begins with a prefix, sorted by
// name (frame order of the clips). A name that is not there gives a visible placeholder (a
// magenta and black checker, `isPlaceholder()`) and one log line, never a crash.
class AssetStore : public Trackable {
  public:
    using ProgressHandler = std::function<void(double ratio)>;
    using CompleteHandler = std::function<void()>;

    explicit AssetStore(std::string name = "AssetStore", Clock& clock = Clock::main());
    ~AssetStore() override;
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::string& name() const { return _name; }

    // Loads every atlas description (*.json, in name order) of `folder` and its page. A relative
    // folder is taken from the application folder. The first work happens on the next frame.
    // `onProgress` gets the share of files done after each one, ending with exactly 1.0 once;
    // `onComplete` follows it, once. Loads asked for while one runs wait their turn.
    void loadFolder(const std::filesystem::path& folder, ProgressHandler onProgress = {},
                    CompleteHandler onComplete = {}, const Trackable* life = nullptr);
    bool isLoading() const { return !_jobs.empty(); }
    // Progress of the running load; 1 when idle.
    double progress() const;
    void setFilesPerFrame(int count) { _filesPerFrame = count > 0 ? count : 1; }
    // Logs each file as it loads.
    void setVerbose(bool on) { _verbose = on; }
    // Does one frame's share of loading (the frame handler calls it).
    void pump();

    TexturePtr getTexture(const std::string& name);
    std::vector<TexturePtr> getTextures(const std::string& prefix);
    bool hasTexture(const std::string& name) const { return _textures.count(name) != 0; }
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const;
    std::size_t textureCount() const { return _textures.size(); }

    // Adds (or replaces) one texture by hand: embedded images, tests.
    void addTexture(const std::string& name, TexturePtr texture);
    // Pages of an atlas group are decoded on demand: a look-up of any of their pictures starts
    // decoding every page of the group on worker threads (drawing waits for it, if need be), and
    // releaseUnusedGroups frees the pixels of groups no view holds a picture of.
    bool decoding() const;
    std::size_t releaseUnusedGroups();
    // Frees the pixels of the page holding `textureName` and forgets every texture on it (a
    // panorama shown once). Later look-ups of those names give placeholders. Returns how many
    // names were forgotten.
    std::size_t releasePageOf(const std::string& textureName);

  private:
    // One atlas read and decoded on a worker thread.
    struct Decoded;
    struct Job {
        std::filesystem::path folder;
        std::vector<std::filesystem::path> files;
        std::vector<std::shared_ptr<Decoded>> decoded;
        std::size_t done = 0;
        bool listed = false;
        ProgressHandler onProgress;
        CompleteHandler onComplete;
        LifeGuard life;
    };
    void list(Job& job);
    static void decode(const std::filesystem::path& description, Decoded& out);
    void addAtlas(const std::filesystem::path& description, Decoded& decoded);
    TexturePtr placeholderFor(const std::string& name);
    static bool isOnDemand(const AtlasFile& atlas);
    void prefetchGroupOf(const TexturePage* page);

    std::string _name;
    FramePump _pump;
    std::deque<Job> _jobs;
    int _filesPerFrame = 4;
    bool _verbose = false;
    std::map<std::string, TexturePtr> _textures;
    std::map<std::string, TexturePtr> _placeholders;
    std::shared_ptr<TexturePage> _placeholderPage;
    std::map<std::string, std::vector<std::shared_ptr<TexturePage>>> _groups;
};

}  // namespace plat
