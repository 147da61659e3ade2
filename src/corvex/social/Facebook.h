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

// The social network wrapper. The game installs the profile callback at start-up, and the
// wrapper calls it after each login (not while unset). No social network is wired into this
// build yet: before the library has started every operation does nothing; after it a post is
// kept (the feed dialog has nowhere to open) and a tweet finds no tweet sheet.
class Facebook {
  public:
    static inline std::function<void(const FacebookProfile&)> profileCallBack;

    // Keeps the post and opens the feed dialog for it, after a login when needed.
    void autoLoginAndWallPost(const WallPostDataVO& wallPostData);
    // Opens the tweet sheet with the text, where the device has one.
    void postTweet(const std::string& tweet);

    // The post most recently handed in after the start, kept until the next one.
    std::optional<WallPostDataVO> tempWallPostData;
};

}  // namespace qm
