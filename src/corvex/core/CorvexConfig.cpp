#include "corvex/core/CorvexConfig.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"

namespace qm {

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

}  // namespace

std::filesystem::path CorvexConfig::settingsFile() {
    if (const char* file = std::getenv("QUILLMERE_CORVEX_SETTINGS"); file && *file) return file;
    return plat::Folders::inStorage("corvexSettings.json");
}

const std::map<std::string, std::string*>& CorvexConfig::settableSettings() {
    static const std::map<std::string, std::string*> settings{
        {"JSON_INTERNET_URL", &JSON_INTERNET_URL},
        {"APP_ID_ANDROID", &APP_ID_ANDROID},
        {"APP_ID_IOS", &APP_ID_IOS},
        {"GAME_ANALYTICS_SECRET_KEY_ANDROID", &GAME_ANALYTICS_SECRET_KEY_ANDROID},
        {"GAME_ANALYTICS_SECRET_KEY_IOS", &GAME_ANALYTICS_SECRET_KEY_IOS},
        {"GAME_ANALYTICS_GAME_KEY_ANDROID", &GAME_ANALYTICS_GAME_KEY_ANDROID},
        {"GAME_ANALYTICS_GAME_KEY_IOS", &GAME_ANALYTICS_GAME_KEY_IOS},
        {"GOOGLE_ANALYTICS_ID_ANDROID", &GOOGLE_ANALYTICS_ID_ANDROID},
        {"GOOGLE_ANALYTICS_ID_IOS", &GOOGLE_ANALYTICS_ID_IOS},
        {"FLURRY_ANDROID_API_KEY", &FLURRY_ANDROID_API_KEY},
        {"FLURRY_IOS_API_KEY", &FLURRY_IOS_API_KEY},
        {"FACEBOOK_APP_ID", &FACEBOOK_APP_ID},
        {"FACEBOOK_CLICK_LINK_ANDROID", &FACEBOOK_CLICK_LINK_ANDROID},
        {"FACEBOOK_CLICK_LINK_IOS", &FACEBOOK_CLICK_LINK_IOS},
        {"FACEBOOK_IMAGE_LINK", &FACEBOOK_IMAGE_LINK},
        {"CHARTBOOST_APP_ID_ANDROID", &CHARTBOOST_APP_ID_ANDROID},
        {"CHARTBOOST_APP_ID_IOS", &CHARTBOOST_APP_ID_IOS},
        {"CHARTBOOST_APP_SIGNATURE_ANDROID", &CHARTBOOST_APP_SIGNATURE_ANDROID},
        {"CHARTBOOST_APP_SIGNATURE_IOS", &CHARTBOOST_APP_SIGNATURE_IOS},
        {"ADMOB_ANDROID_BANNER_ID", &ADMOB_ANDROID_BANNER_ID},
        {"ADMOB_IOS_BANNER_ID", &ADMOB_IOS_BANNER_ID},
        {"ADMOB_ANDROID_INTERSTITIAL_ID", &ADMOB_ANDROID_INTERSTITIAL_ID},
        {"ADMOB_IOS_INTERSTITIAL_ID", &ADMOB_IOS_INTERSTITIAL_ID},
        {"VUNGLE_ANDROID_KEY", &VUNGLE_ANDROID_KEY},
        {"VUNGLE_IOS_KEY", &VUNGLE_IOS_KEY},
        {"HIGH_SCORE_LEADER_BOARD", &HIGH_SCORE_LEADER_BOARD},
    };
    return settings;
}

bool CorvexConfig::loadSettings() {
    return loadSettings(settingsFile());
}

bool CorvexConfig::loadSettings(const std::filesystem::path& file) {
    if (!plat::FileIO::isFile(file)) {
        plat::Log::line("Corvex settings: no settings file; the services run without the maker's accounts");
        updateDerived();
        return true;
    }
    plat::Bytes bytes;
    std::string error;
    if (!plat::FileIO::readFile(file, bytes, error, kMaxSettingsBytes)) {
        plat::Log::line("Corvex settings: cannot read " + file.string() + ": " + error);
        updateDerived();
        return false;
    }
    auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        plat::Log::line("Corvex settings: " + file.string() + " is not a JSON object; ignored");
        updateDerived();
        return false;
    }
    int read = 0;
    const auto& settable = settableSettings();
    for (const auto& [name, value] : doc.items()) {
        auto it = settable.find(name);
        if (it == settable.end()) {
            plat::Log::line("Corvex settings: unknown setting " + name + "; ignored");
        } else if (!value.is_string()) {
            plat::Log::line("Corvex settings: " + name + " is not a text; ignored");
        } else {
            *it->second = value.get<std::string>();
            ++read;
        }
    }
    plat::Log::line("Corvex settings: " + std::to_string(read) + " values from " + file.string());
    updateDerived();
    return true;
}

void CorvexConfig::updateDerived() {
    TWITTER_POST_ANDROID = FACEBOOK_POST_INFO + " Tolvane! " + FACEBOOK_CLICK_LINK_ANDROID;
}

const std::string& CorvexConfig::byPlatform(const std::string& android, const std::string& ios) {
    return platform == PlatformList::ANDROID ? android : ios;
}

void CorvexConfig::resetForTests() {
    platform = PlatformList::ANDROID;
    for (auto& [name, value] : settableSettings()) value->clear();
    APP_ID_ANDROID = APP_ID_IOS = VUNGLE_ANDROID_KEY = "com.tolvanegames.quillmere.hd";
    FACEBOOK_CLICK_LINK_ANDROID = "https://play.google.com/store/apps/details?id=" + APP_ID_ANDROID;
    FACEBOOK_IMAGE_LINK = "http://config.tolvanegames.com/games/tolvane/quillmereShare1.png";
    HIGH_SCORE_LEADER_BOARD = "QMHighScoreTotal01";
    TWITTER_POST_IOS.clear();
    GAME_ANALYTICS_ENABLED = GOOGLE_ANALYTICS_ENABLED = FACEBOOK_ENABLED = GAME_SERVICES_ENABLED = true;
    CHARTBOOST_ENABLED = ADMOB_ENABLED = VUNGLE_ENABLED = RATE_ENABLED = WIN_BACK_ENABLED = true;
    FLURRY_ENABLED = PUSH_NOTIFICATIONS_ENABLED = DB_ENABLED = false;
    AdLocationMap.clear();
    updateDerived();
}

}  // namespace qm
