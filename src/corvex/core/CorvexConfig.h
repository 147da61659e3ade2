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

    // Share texts and links of feed posts and tweets; the iOS twins are empty in this build.
    static inline const std::string FACEBOOK_CLICK_LINK_ANDROID =
        "https://play.google.com/store/apps/details?id=com.tolvanegames.quillmere.hd";
    static inline const std::string FACEBOOK_CLICK_LINK_IOS = "";
    static inline const std::string FACEBOOK_IMAGE_LINK =
        "http://config.tolvanegames.com/games/tolvane/quillmereShare1.png";
    static inline const std::string FACEBOOK_MESSAGE = "Play Now!";
    static inline const std::string FACEBOOK_CAPTION = "Check out this awesome game!";
    static inline const std::string FACEBOOK_POST_TITLE = "Tolvane! Quillmere!";
    static inline const std::string FACEBOOK_POST_INFO = "Check out this awesome game, it's a real brain teaser!";
    static inline const std::string FACEBOOK_POST_RESULT = "";
    static inline const std::string TWITTER_POST_ANDROID =
        FACEBOOK_POST_INFO + " Tolvane! " + FACEBOOK_CLICK_LINK_ANDROID;
    static inline const std::string TWITTER_POST_IOS = "";

    // The store page link of the platform: every post's link and every tweet's end.
    static const std::string& facebookClickLink() {
        return platform == PlatformList::IOS ? FACEBOOK_CLICK_LINK_IOS : FACEBOOK_CLICK_LINK_ANDROID;
    }
};

}  // namespace qm
