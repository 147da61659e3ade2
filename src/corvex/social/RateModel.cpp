#include "corvex/social/RateModel.h"

#include "platform/core/Log.h"

namespace qm {

void RateModel::init() {
    _created = true;
}

void RateModel::AppLaunch() {}

void RateModel::showRatingDialog() {
    if (!_created) return;
    plat::Log::line("RateModel.showRatingDialog(): no rate prompt in this build");
}

void RateModel::incrementEventCounter() {}

}  // namespace qm
