#include "corvex/ad/AdManager.h"

#include "corvex/core/APIManager.h"
#include "platform/core/Log.h"

namespace qm {

void AdManager::showAd(const std::string& location) {
    if (!APIManager::isInitialized) return;
    plat::Log::line("AdManager.showAd(" + location + "): no ad network in this build");
}

void AdManager::toggleVisibility(bool visible) {
    if (!APIManager::isInitialized) return;
    plat::Log::line(std::string("AdManager.toggleVisibility(") + (visible ? "true" : "false") +
                    "): no banner network in this build");
}

}  // namespace qm
