#pragma once

#include <string>

#include "corvex/core/PlatformList.h"

namespace qm {

// Build settings of the outside-services library. Only what the game reads lives here so far;
// the service keys arrive with the services themselves.
class CorvexConfig {
  public:
    CorvexConfig() = delete;

    static inline std::string platform = PlatformList::ANDROID;
    static inline const std::string JSON_LOCAL_URL = "corvexConfig.json";
    static inline const std::string GameID = "quillmere";
    // Identifier of the high-score leaderboard at the game service.
    static inline const std::string HIGH_SCORE_LEADER_BOARD = "QMHighScoreTotal01";

    // The store application identifier (the same on both platforms).
    static inline const std::string APP_ID_ANDROID = "com.quillmere.tolvanepipegame";
    static inline const std::string APP_ID_IOS = APP_ID_ANDROID;

    // Share settings: feed posts and tweets use them letter for letter. Most iOS twins are empty.
    static inline const std::string FACEBOOK_CLICK_LINK_ANDROID =
        "https://play.google.com/store/apps/details?id=" + APP_ID_ANDROID;
    static inline const std::string FACEBOOK_CLICK_LINK_IOS = "";
    static inline const std::string FACEBOOK_IMAGE_LINK = "http://config.quillmere.net/games/tolvane/images/facebookpst.png";
    static inline const std::string FACEBOOK_MESSAGE = "Play Now!";
    static inline const std::string FACEBOOK_CAPTION = "Check out this awesome game!";
    static inline const std::string FACEBOOK_POST_TITLE = "Tolvane! Quillmere!";
    static inline const std::string FACEBOOK_POST_INFO = "Check out this awesome game, it's a real brain teaser!";
    static inline const std::string FACEBOOK_POST_RESULT = "";
    static inline const std::string TWITTER_POST_ANDROID =
        FACEBOOK_POST_INFO + " Tolvane! " + FACEBOOK_CLICK_LINK_ANDROID;
    static inline const std::string TWITTER_POST_IOS = "";
};

}  // namespace qm
