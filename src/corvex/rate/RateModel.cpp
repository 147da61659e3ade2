#include "corvex/rate/RateModel.h"

#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"

namespace qm {

RateModel::RateModel(std::unique_ptr<IRatePrompt> prompt) : _prompt(std::move(prompt)) {}

void RateModel::setExtension(std::unique_ptr<IRatePrompt> prompt) {
    _prompt = std::move(prompt);
    _created = false;
}

IRatePrompt::Texts RateModel::texts() {
    return {CorvexConfig::RATE_TITLE, CorvexConfig::RATE_MESSAGE, RATE_BUTTON, LATER_BUTTON, NEVER_BUTTON};
}

bool RateModel::supported() const {
    if (_prompt && _prompt->isSupported()) return true;
    plat::Log::line("The rate prompt is not supported on this platform (neither Android nor iOS)");
    return false;
}

bool RateModel::ready() const {
    if (!_prompt) return false;  // start-up has not reached the rate prompt
    return supported() && _created;
}

void RateModel::init() {
    if (!supported() || _created) return;
    _created = true;
    _prompt->create(CorvexConfig::byPlatform(CorvexConfig::APP_ID_ANDROID, CorvexConfig::APP_ID_IOS), texts(),
                    IRatePrompt::Conditions{2, 2, 0, 0});
    _prompt->setAutoPrompt(false);
    IRatePrompt::Listener listener;
    listener.rateChosen = [] {};
    listener.laterChosen = [this] { _prompt->resetConditions(); };
    listener.networkUnavailable = [] {};
    _prompt->setListener(std::move(listener));
}

void RateModel::AppLaunch() {
    if (!ready()) return;
    _prompt->appLaunched();
    if (!_prompt->isCurrentVersionRated() && _prompt->areConditionsMet()) {
        _prompt->resetConditions();
        _prompt->setAutoPrompt(true);
        _prompt->appLaunched();
        _prompt->appLaunched();
    }
}

void RateModel::showRatingDialog() {
    if (ready()) _prompt->showPrompt(texts());
}

void RateModel::incrementEventCounter() {
    if (ready()) _prompt->incrementEvents();
}

void RateModel::resetConditions() {
    if (ready()) _prompt->resetConditions();
}

}  // namespace qm
