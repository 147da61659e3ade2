#include "corvex/rate/extension/LocalRatePrompt.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "corvex/core/CorvexConfig.h"
#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "corvex/core/view/StandInStyle.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"

namespace qm {

namespace {

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Counts stop at the top instead of wrapping round.
void raise(int& count) {
    if (count < std::numeric_limits<int>::max()) ++count;
}

// A stored count: a whole number from 0 up, else 0.
int countOf(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<long long>();
    return v < 0 ? 0
                 : (v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(v));
}

}  // namespace

LocalRatePrompt::~LocalRatePrompt() {
    if (_dialog) CorvexOverlay::hide(_dialog.get());
}

const std::string& LocalRatePrompt::currentVersion() {
    return CorvexConfig::byPlatform(CorvexConfig::GAME_VERSION_ANDROID, CorvexConfig::GAME_VERSION_IOS);
}

void LocalRatePrompt::create(const std::string& appId, const Texts& texts, const Conditions& conditions) {
    _appId = appId;
    _texts = texts;
    _conditions = conditions;
    load();
}

void LocalRatePrompt::load() {
    _since = nowSeconds();
    plat::Bytes bytes;
    std::string error;
    const auto file = plat::Folders::inStorage(FILE_NAME);
    if (!plat::FileIO::isFile(file)) return;
    auto doc = plat::FileIO::readFile(file, bytes, error, 16 * 1024)
                   ? nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false)
                   : nlohmann::json();
    if (!doc.is_object()) {
        plat::Log::line("Rate prompt stand-in: " + FILE_NAME + " does not read back; counting starts again");
        return;
    }
    _launches = countOf(doc, "launches");
    _events = countOf(doc, "events");
    if (auto it = doc.find("since"); it != doc.end() && it->is_number_integer())
        _since = it->get<long long>();
    if (auto it = doc.find("ratedVersion"); it != doc.end() && it->is_string())
        _ratedVersion = it->get<std::string>();
    if (auto it = doc.find("declined"); it != doc.end() && it->is_boolean()) _declined = it->get<bool>();
}

void LocalRatePrompt::save() const {
    const std::string text = nlohmann::json{
        {"launches", _launches},
        {"events", _events},
        {"since", _since},
        {"ratedVersion", _ratedVersion},
        {"declined", _declined}}.dump(2);
    std::string error;
    if (!plat::FileIO::writeFileAtomic(plat::Folders::inStorage(FILE_NAME), text.data(), text.size(), error))
        plat::Log::line("Rate prompt stand-in: cannot keep its counts: " + error);
}

void LocalRatePrompt::appLaunched() {
    raise(_launches);
    save();
    promptIfDue();
}

void LocalRatePrompt::incrementEvents() {
    raise(_events);
    save();
    promptIfDue();
}

void LocalRatePrompt::resetConditions() {
    _launches = 0;
    _events = 0;
    _since = nowSeconds();
    save();
}

bool LocalRatePrompt::isCurrentVersionRated() const {
    return !_ratedVersion.empty() && _ratedVersion == currentVersion();
}

bool LocalRatePrompt::areConditionsMet() const {
    const long long days = (nowSeconds() - _since) / 86400;
    const long long uses = static_cast<long long>(_launches) + _events;
    return _launches >= _conditions.a && uses >= _conditions.b && _events >= _conditions.c &&
           days >= _conditions.d;
}

void LocalRatePrompt::promptIfDue() {
    if (_autoPrompt && !_declined && !isCurrentVersionRated() && areConditionsMet()) showPrompt(_texts);
}

void LocalRatePrompt::choose(std::function<void()> Listener::*which) {
    _dialog.reset();
    deliver([this, which] {
        if (_listener.*which) (_listener.*which)();
    });
}

void LocalRatePrompt::showPrompt(const Texts& texts) {
    if (_dialog && CorvexOverlay::isShowing(_dialog.get())) return;
    using B = StandInDialogVC::Button;
    _dialog = StandInDialogVC::open(
        texts.title, StandInStyle::RATE, {texts.message},
        {B{texts.rateButton, StandInStyle::RATE,
           [this] {
               _ratedVersion = currentVersion();
               save();
               plat::Log::line("Rate prompt stand-in: the store page of " +
                               (_appId.empty() ? std::string("the game") : _appId) + " would open now");
               choose(&Listener::rateChosen);
           }},
         B{texts.laterButton, StandInStyle::BUTTON_NEUTRAL, [this] { choose(&Listener::laterChosen); }, true},
         B{texts.neverButton, StandInStyle::BUTTON_NEUTRAL,
           [this] {
               _declined = true;
               save();
               _dialog.reset();
           }}},
        true);
}

}  // namespace qm
