#include "modules/resources/model/AssetList.h"

#include "modules/resources/model/AssetManagerList.h"

namespace qm {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool AssetList::Constant::isSequence() const {
    const std::string role = id;
    return endsWith(role, "_ANIM_PREFIX") || endsWith(role, "_ANIM");
}

AssetList::AssetList() {
    for (const Constant& c : constants()) assetTextureZoneMap[*c.name] = AssetManagerList::PERMANENT;
}

const std::vector<AssetList::Constant>& AssetList::constants() {
#define QM_ASSET_ENTRY(id, value) Constant{#id, &AssetList::id},
    static const std::vector<Constant> all{QM_ASSET_NAMES(QM_ASSET_ENTRY)};
#undef QM_ASSET_ENTRY
    return all;
}

}  // namespace qm
