#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Texture;
}

namespace qm {

// Textures and sounds by name, from the permanent asset store.
class IAssetModel {
  public:
    virtual ~IAssetModel() = default;

    // Starts loading an asset store by its list name ("PermanentAssetManager"); completes on
    // a later frame with "AssetModel_PermanentAssetsLoaded".
    virtual void loadAssetManagerByListName(const std::string& listName) = 0;
    // The texture of that exact name, or null.
    virtual std::shared_ptr<plat::Texture> getTexture(const std::string& name) = 0;
    // The textures whose names begin with the prefix, in name order.
    virtual std::vector<std::shared_ptr<plat::Texture>> getTextures(const std::string& prefix) = 0;
    virtual void playSound(const std::string& soundName, double volume = 1, int loopCount = 0) = 0;
    virtual void stopSound(const std::string& soundName) = 0;
};

}  // namespace qm
