#pragma once

#include <functional>
#include <optional>
#include <string>

#include "corvex/social/WallPostDataVO.h"

namespace qm {

// The player's own profile at the social network.
struct FacebookProfile {
    std::string name;
    std::string id;
};

// The social network wrapper: the profile callback (installed by the game at start-up and
// called after each login, not while unset), feed posts and tweets. No social network is wired
// into this build yet: before the library's start every call does nothing; after it the post
// is kept and the call is a logged no-op.
class Facebook {
  public:
    static inline std::function<void(const FacebookProfile&)> profileCallBack;

    // Keeps the post and opens the feed dialog, logging the player in first when needed.
    void autoLoginAndWallPost(const WallPostDataVO& wallPostData);
    // Opens the tweet sheet with the text.
    void postTweet(const std::string& tweet);

    // The post most recently handed in after the start; never cleared.
    std::optional<WallPostDataVO> tempWallPostData;
};

}  // namespace qm
