#pragma once

#include <string>

namespace qm {

// Names of the asset stores.
class AssetManagerList {
  public:
    // Every texture of the game, loaded at start-up and kept.
    static inline const std::string PERMANENT = "PermanentAssetManager";
    // Never asked for; a store made under this name stays empty.
    static inline const std::string LEVEL_DESIGN = "LevelDesignAssetManager";
};

}  // namespace qm
