#pragma once

#include <string>

namespace qm {

// Asset folders, relative to the application folder.
class AssetUrls {
  public:
    static inline const std::string PERMANENT_ASSETS_PATH = "permanentassets";
};

}  // namespace qm
