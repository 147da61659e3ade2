#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "corvex/core/PlatformList.h"
#include "corvex/core/config/LocationDataVO.h"

namespace qm {

// Settings of the outside-services library. The texts, the store identifier and the share links
// are fixed here; the maker's account identifiers and keys, and the address of the remote
// configuration, are not in the repository: they come from a settings file outside it (see
// loadSettings) and are empty until then. Keys are never logged.
class CorvexConfig {
  public:
    CorvexConfig() = delete;

    static inline std::string platform = PlatformList::ANDROID;

    static inline const std::string JSON_LOCAL_URL = "corvexConfig.json";
    // The remote copy of the ad-location file (an https address; empty: not fetched).
    static inline std::string JSON_INTERNET_URL;
    static inline const std::string GameID = "quillmere";
    static inline const std::string DB_NAME = "corvex.db";

    // The store application identifier; the rate prompt's target.
    static inline std::string APP_ID_ANDROID = "com.tolvanegames.quillmere.hd";
    static inline std::string APP_ID_IOS = "com.tolvanegames.quillmere.hd";
    static inline const std::string GAME_VERSION_ANDROID = "2.0.6";
    static inline const std::string GAME_VERSION_IOS = "2.0.0";

    static inline std::string GAME_ANALYTICS_SECRET_KEY_ANDROID;
    static inline std::string GAME_ANALYTICS_SECRET_KEY_IOS;
    static inline std::string GAME_ANALYTICS_GAME_KEY_ANDROID;
    static inline std::string GAME_ANALYTICS_GAME_KEY_IOS;
    static inline std::string GOOGLE_ANALYTICS_ID_ANDROID;
    static inline std::string GOOGLE_ANALYTICS_ID_IOS;
    static inline std::string FLURRY_ANDROID_API_KEY;
    static inline std::string FLURRY_IOS_API_KEY;

    static inline std::string FACEBOOK_APP_ID;
    // The game's page in the store: every post's link and every tweet's end.
    static inline std::string FACEBOOK_CLICK_LINK_ANDROID =
        "https://play.google.com/store/apps/details?id=com.tolvanegames.quillmere.hd";
    static inline std::string FACEBOOK_CLICK_LINK_IOS;
    static inline std::string FACEBOOK_IMAGE_LINK = "http://config.tolvanegames.com/games/tolvane/quillmereShare1.png";
    static inline const std::string FACEBOOK_MESSAGE = "Play Now!";
    static inline const std::string FACEBOOK_CAPTION = "Check out this awesome game!";
    static inline const std::string FACEBOOK_POST_TITLE = "Tolvane! Quillmere!";
    static inline const std::string FACEBOOK_POST_INFO =
        "Check out this awesome game, it's a real brain teaser!";
    static inline const std::string FACEBOOK_POST_RESULT = "";
    // The main menu's tweet: the post's description, the maker's name and the store page.
    static inline std::string TWITTER_POST_ANDROID = FACEBOOK_POST_INFO + " Tolvane! " + FACEBOOK_CLICK_LINK_ANDROID;
    static inline std::string TWITTER_POST_IOS;

    static inline const std::string RATE_TITLE = "Rate Tolvane";
    static inline const std::string RATE_MESSAGE = "Please take the time to rate our game";

    static inline std::string CHARTBOOST_APP_ID_ANDROID;
    static inline std::string CHARTBOOST_APP_ID_IOS;
    static inline std::string CHARTBOOST_APP_SIGNATURE_ANDROID;
    static inline std::string CHARTBOOST_APP_SIGNATURE_IOS;
    static inline std::string ADMOB_ANDROID_BANNER_ID;
    static inline std::string ADMOB_IOS_BANNER_ID;
    static inline std::string ADMOB_ANDROID_INTERSTITIAL_ID;
    static inline std::string ADMOB_IOS_INTERSTITIAL_ID;
    static inline std::string VUNGLE_ANDROID_KEY = APP_ID_ANDROID;
    static inline std::string VUNGLE_IOS_KEY;
    static inline const bool VUNGLE_SOUND_ENABLED = false;

    // Identifier of the high-score leaderboard at the game service.
    static inline std::string HIGH_SCORE_LEADER_BOARD = "QMHighScoreTotal01";

    // One switch per outside service: what start-up starts.
    static inline bool GAME_ANALYTICS_ENABLED = true;
    static inline bool GOOGLE_ANALYTICS_ENABLED = true;
    static inline bool FLURRY_ENABLED = false;
    static inline bool FACEBOOK_ENABLED = true;
    static inline bool GAME_SERVICES_ENABLED = true;
    static inline bool CHARTBOOST_ENABLED = true;
    static inline bool ADMOB_ENABLED = true;
    static inline bool VUNGLE_ENABLED = true;
    static inline bool RATE_ENABLED = true;
    static inline bool WIN_BACK_ENABLED = true;
    static inline bool PUSH_NOTIFICATIONS_ENABLED = false;
    static inline bool DB_ENABLED = false;

    // Location name to its record; filled and replaced whole by the configuration parser.
    static inline std::map<std::string, LocationDataVO> AdLocationMap;

    // The settings file: QUILLMERE_CORVEX_SETTINGS, else "corvexSettings.json" in the storage
    // folder.
    static std::filesystem::path settingsFile();
    // Reads the maker's identifiers, keys and links (a JSON object of setting name to text) from
    // the settings file; a missing file leaves them empty. Logs how many were read and the names
    // it does not know, never a value. False when the file exists but cannot be used.
    static bool loadSettings();
    static bool loadSettings(const std::filesystem::path& file);
    // The settings that loadSettings may set, by name.
    static const std::map<std::string, std::string*>& settableSettings();

    // The store page link of the platform.
    static const std::string& facebookClickLink() {
        return byPlatform(FACEBOOK_CLICK_LINK_ANDROID, FACEBOOK_CLICK_LINK_IOS);
    }
    // "android" takes the first, any other platform the second.
    static const std::string& byPlatform(const std::string& android, const std::string& ios);

    // Tests: every setting back to its value at program start.
    static void resetForTests();

  private:
    static void updateDerived();
};

}  // namespace qm
