#include "modules/resources/model/AssetModel.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "GameConfig.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/AssetManagerList.h"
#include "modules/resources/model/AssetUrls.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"
#include "platform/io/Folders.h"
#include "platform/io/ImageCodec.h"

namespace qm {

AssetModel::AssetModel(plat::Context& context) : _context(context) {}

AssetModel::~AssetModel() = default;

plat::AssetStore* AssetModel::storeFor(const std::string& name, const char* what) {
    auto zone = AssetList::assetTextureZoneMap.find(name);
    if (zone == AssetList::assetTextureZoneMap.end()) {
        if (!_placeholders.count(name))
            plat::Log::line(std::string("AssetModel: ") + what + " \"" + name +
                            "\" is not in the texture table, showing a placeholder");
        return nullptr;
    }
    auto store = _assetManagerDictionary.find(zone->second);
    if (store == _assetManagerDictionary.end()) {
        if (!_placeholders.count(name))
            plat::Log::line(std::string("AssetModel: ") + what + " \"" + name + "\" belongs to the store " +
                            zone->second + ", which does not exist yet; showing a placeholder");
        return nullptr;
    }
    return store->second.get();
}

plat::TexturePtr AssetModel::placeholderFor(const std::string& name) {
    plat::TexturePtr& t = _placeholders[name];
    if (!t) t = plat::ImageCodec::placeholder(name);
    return t;
}

plat::TexturePtr AssetModel::getTexture(const std::string& textureName) {
    plat::AssetStore* store = storeFor(textureName, "texture");
    return store ? store->getTexture(textureName) : placeholderFor(textureName);
}

std::vector<plat::TexturePtr> AssetModel::getTextures(const std::string& prefix) {
    // The prefix itself is the zone map's key: every sequence is a row of the table.
    plat::AssetStore* store = storeFor(prefix, "frame sequence");
    if (store) return store->getTextures(prefix);
    // One placeholder frame keeps a clip drawable.
    return {placeholderFor(prefix)};
}

std::size_t AssetModel::releaseTexture(const std::string& textureName) {
    plat::AssetStore* store = storeFor(textureName, "texture");
    return store ? store->releasePageOf(textureName) : 0;
}

void AssetModel::playSound(const std::string& soundName, double volume, int loopCount) {
    SoundEvent e(SoundEvent::PLAY, soundName, volume, static_cast<unsigned>(std::max(loopCount, 0)));
    _context.dispatch(e);
}

void AssetModel::stopSound(const std::string& soundName) {
    SoundEvent e(SoundEvent::STOP, soundName);
    _context.dispatch(e);
}

void AssetModel::updateVolume(const std::string& soundName, double volume) {
    SoundEvent e(SoundEvent::UPDATE_VOLUME, soundName, volume);
    _context.dispatch(e);
}

bool AssetModel::isPlaying(const std::string& soundName) const {
    auto it = _playingSounds.find(soundName);
    return it != _playingSounds.end() && it->second != 0;
}

plat::AssetStore* AssetModel::loadAssetManagerByListName(const std::string& listName) {
    auto it = _assetManagerDictionary.find(listName);
    if (it != _assetManagerDictionary.end()) return it->second.get();
    _assetManagerDictionary.emplace(listName, std::make_unique<plat::AssetStore>(listName));
    if (listName == AssetManagerList::PERMANENT) {
        loadPermanentAssets(
            AssetManagerList::PERMANENT, AssetUrls::PERMANENT_ASSETS_PATH,
            [this](double ratio) { onPermanentProgress(ratio); }, [this] { onPermanentAssetsLoaded(); });
    }
    return nullptr;
}

void AssetModel::loadPermanentAssets(const std::string& managerName, const std::string& path,
                                     ProgressHandler callBackFunction, CompleteHandler onComplete) {
    plat::AssetStore* store = assetManager(managerName);
    if (!store) {
        plat::Log::line("AssetModel: no asset store " + managerName + " to load " + path + " into");
        return;
    }
    store->setVerbose(true);
    store->loadFolder(path, std::move(callBackFunction), std::move(onComplete), this);
}

plat::AssetStore* AssetModel::assetManager(const std::string& name) const {
    auto it = _assetManagerDictionary.find(name);
    return it == _assetManagerDictionary.end() ? nullptr : it->second.get();
}

void AssetModel::onPermanentProgress(double) {
    // No progress is shown; the store's completion, not a ratio of exactly 1, ends the load.
}

void AssetModel::onPermanentAssetsLoaded() {
    if (_permanentLoadedRaised) return;
    _permanentLoadedRaised = true;
    if (plat::AssetStore* store = assetManager(AssetManagerList::PERMANENT)) reportMissingNames(*store);
    plat::Log::line("permanent assets loaded.");
    AssetEvent e(AssetEvent::PERMANENT_ASSETS_LOADED);
    plat::LifeGuard self(this);
    _context.dispatch(e);
    if (!self.alive()) return;
    // Set after the handlers: they still read false.
    GameConfig::permanentAssetsLoaded = true;
}

void AssetModel::reportMissingNames(plat::AssetStore& store) const {
    // A single texture must be there by its exact name ("Time_Small" is not "Time"); a sequence
    // needs one frame.
    std::set<std::string> missing;
    for (const AssetList::Constant& c : AssetList::constants()) {
        auto zone = AssetList::assetTextureZoneMap.find(*c.name);
        if (zone == AssetList::assetTextureZoneMap.end() || zone->second != store.name()) continue;
        const bool there =
            c.isSequence() ? !store.getTextureNames(*c.name).empty() : store.hasTexture(*c.name);
        if (!there) missing.insert(*c.name);
    }
    if (missing.empty()) return;
    if (store.textureCount() == 0) {
        // Nothing loaded at all: say why in plain words rather than list every name.
        const std::filesystem::path content = plat::Folders::appDir();
        const std::filesystem::path folder = plat::Folders::inApp(AssetUrls::PERMANENT_ASSETS_PATH);
        std::string why;
        if (!plat::Folders::isFolder(content))
            why = "the content folder is missing: looked for " + content.string() + " (from " +
                  plat::Folders::appDirSource() + ")";
        else if (!plat::Folders::isFolder(folder))
            why = "the asset folder is missing: looked for " + folder.string();
        else
            why = folder.string() + " holds no atlas";
        plat::Log::line("AssetModel: no texture of " + store.name() + " loaded, all " +
                        std::to_string(missing.size()) + " names show placeholders: " + why);
        return;
    }
    std::string line = "AssetModel: " + std::to_string(missing.size()) + " texture names of " + store.name() +
                       " are missing and will show placeholders:";
    for (const std::string& name : missing) line += " " + name;
    plat::Log::line(line);
}

}  // namespace qm
