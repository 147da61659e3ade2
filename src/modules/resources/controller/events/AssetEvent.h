#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class AssetEvent : public plat::Event {
  public:
    // The permanent store has loaded; raised once per launch, before
    // GameConfig::permanentAssetsLoaded turns true.
    static inline const std::string PERMANENT_ASSETS_LOADED = "AssetModel_PermanentAssetsLoaded";

    explicit AssetEvent(std::string type) : plat::Event(std::move(type), false, false) {}
};

}  // namespace qm
