#include "corvex/ad/AdManager.h"

#include "corvex/ad/AdPublishers.h"
#include "corvex/ad/AdTypes.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"

namespace qm {

void AdManager::registerModel(const std::string& adPublisher, std::shared_ptr<IAdModel> adModel) {
    _adModels[adPublisher] = adModel;
    if (adModel) adModel->start();
}

IAdModel* AdManager::model(const std::string& adPublisher) const {
    auto it = _adModels.find(adPublisher);
    return it == _adModels.end() ? nullptr : it->second.get();
}

IAdModel* AdManager::route(const std::string& location) {
    _tempLocationData.reset();
    if (!APIManager::isInitialized) return nullptr;
    auto it = CorvexConfig::AdLocationMap.find(location);
    if (it == CorvexConfig::AdLocationMap.end()) return nullptr;
    _tempLocationData = it->second;
    const auto& publisher = _tempLocationData->publisher;
    if (!publisher || *publisher == AdPublishers::NONE) return nullptr;
    return model(*publisher);
}

void AdManager::showAd(const std::string& location, bool force) {
    IAdModel* target = route(location);
    if (!target) return;
    const auto& type = _tempLocationData->adType;
    if (!type) return;
    if (*type == AdTypes::INTERSTITIAL)
        target->showInterstitial(location, force);
    else if (*type == AdTypes::BANNER)
        target->showBanner(location, force);
    else if (*type == AdTypes::VIDEO)
        target->showVideo(location, force);
}

void AdManager::cacheAd(const std::string& location) {
    IAdModel* target = route(location);
    if (!target) return;
    const auto& type = _tempLocationData->adType;
    if (type && (*type == AdTypes::INTERSTITIAL || *type == AdTypes::VIDEO)) target->cacheAd(location);
}

void AdManager::destroyBanner() {
    if (!APIManager::isInitialized) return;
    if (IAdModel* admob = model(AdPublishers::ADMOB)) admob->destroyBanner();
}

void AdManager::toggleVisibility(bool visible) {
    if (!APIManager::isInitialized) return;
    if (IAdModel* admob = model(AdPublishers::ADMOB)) admob->ToggleVisible(visible);
}

}  // namespace qm
