#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/resources/model/IAssetModel.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Trackable.h"

namespace plat {
class Context;
}

namespace qm {

// Textures from named asset stores, looked up through AssetList's zone map, and the views'
// sound requests turned into sound events. Lives as long as the application context.
class AssetModel : public IAssetModel, public plat::Trackable {
  public:
    using ProgressHandler = plat::AssetStore::ProgressHandler;
    using CompleteHandler = plat::AssetStore::CompleteHandler;

    explicit AssetModel(plat::Context& context);
    ~AssetModel() override;
    AssetModel(const AssetModel&) = delete;
    AssetModel& operator=(const AssetModel&) = delete;

    plat::TexturePtr getTexture(const std::string& textureName) override;
    std::vector<plat::TexturePtr> getTextures(const std::string& prefix) override;
    void playSound(const std::string& soundName, double volume = 1, int loopCount = 0) override;
    void stopSound(const std::string& soundName) override;
    std::size_t releaseTexture(const std::string& textureName) override;

    void updateVolume(const std::string& soundName, double volume);
    // Nothing fills the channel map, so this answers false.
    bool isPlaying(const std::string& soundName) const;

    // Registers the store `listName` on the first call (the permanent one also starts loading)
    // and returns null; later calls return that store and load nothing.
    plat::AssetStore* loadAssetManagerByListName(const std::string& listName);
    // Loads the folder `path` (relative to the application folder) into the existing store
    // `managerName`. `callBackFunction` hears the progress; `onComplete` runs once when every
    // file has been tried, loaded or not.
    void loadPermanentAssets(const std::string& managerName, const std::string& path,
                             ProgressHandler callBackFunction = {}, CompleteHandler onComplete = {});

    // The store registered under `name`, or null.
    plat::AssetStore* assetManager(const std::string& name) const;

  private:
    plat::AssetStore* storeFor(const std::string& name, const char* what);
    plat::TexturePtr placeholderFor(const std::string& name);
    void onPermanentProgress(double ratio);
    void onPermanentAssetsLoaded();
    void reportMissingNames(plat::AssetStore& store) const;

    plat::Context& _context;
    std::map<std::string, std::unique_ptr<plat::AssetStore>> _assetManagerDictionary;
    // Sound name -> play position (ms) of its channel. Nothing fills it.
    std::map<std::string, double> _playingSounds;
    // Placeholders for names no store is known for, one per name (logged once).
    std::map<std::string, plat::TexturePtr> _placeholders;
    bool _permanentLoadedRaised = false;
};

}  // namespace qm
