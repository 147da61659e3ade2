#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Trackable.h"
#include "platform/display/Texture.h"

namespace qm {

// What views see of the asset model: textures by name and sound requests.
class IAssetModel {
  public:
    using TextureLookup = std::function<plat::TexturePtr(const std::string&)>;

    virtual ~IAssetModel() = default;

    // The texture of exactly this name (a placeholder when there is none).
    virtual plat::TexturePtr getTexture(const std::string& textureName) = 0;
    // Every texture whose name begins with `prefix`, in name order (the frames of a clip);
    // a single placeholder frame when there is none.
    virtual std::vector<plat::TexturePtr> getTextures(const std::string& prefix) = 0;
    // `soundName` is a path "sounds/<Name>.mp3"; `loopCount` is the total number of plays.
    virtual void playSound(const std::string& soundName, double volume = 1, int loopCount = 0) = 0;
    virtual void stopSound(const std::string& soundName) = 0;
    // Frees the pixels of the page that holds the texture (a picture shown once per run); later
    // look-ups of the names on that page give placeholders. Answers how many names went.
    virtual std::size_t releaseTexture(const std::string& textureName) {
        (void)textureName;
        return 0;
    }

    // `getTexture` as a function value, for views that build many images. Kept past the model
    // (the text-button factory holds it in a static) it finds nothing rather than reaching a
    // model that is gone.
    TextureLookup textureLookup() {
        plat::LifeGuard life(dynamic_cast<const plat::Trackable*>(this));
        return [this, life](const std::string& name) -> plat::TexturePtr {
            return life.alive() ? getTexture(name) : nullptr;
        };
    }
};

}  // namespace qm
