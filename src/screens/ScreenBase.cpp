#include "screens/ScreenBase.h"

#include "platform/core/Log.h"

namespace qm {

ScreenBase::ScreenBase() {
    addEventListener(ADDED_TO_STAGE, this, &ScreenBase::onFirstEntry);
}

ScreenBase::~ScreenBase() = default;

void ScreenBase::onFirstEntry(plat::Event&) {
    removeEventListener(ADDED_TO_STAGE, this, &ScreenBase::onFirstEntry);
    initialize();
}

void ScreenBase::resize(int w, int h) {
    plat::Log::line("Resize " + std::to_string(w) + " " + std::to_string(h));
}

bool ScreenBase::isAssetsReady() {
    return true;
}

void ScreenBase::loadAssets() {}

void ScreenBase::didEnterScene() {}

void ScreenBase::didExitScene() {}

void ScreenBase::setParameter(std::any parameters) {
    _paramObjectBase = std::move(parameters);
}

void ScreenBase::initialize() {}

}  // namespace qm
