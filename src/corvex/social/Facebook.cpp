#include "corvex/social/Facebook.h"

#include "corvex/core/APIManager.h"
#include "platform/core/Log.h"

namespace qm {

void Facebook::autoLoginAndWallPost(const WallPostDataVO& wallPostData) {
    if (!APIManager::isInitialized) return;
    tempWallPostData = wallPostData;
    plat::Log::line("Facebook.autoLoginAndWallPost(" + wallPostData.title + "): no social network in this build");
}

void Facebook::postTweet(const std::string& tweet) {
    if (!APIManager::isInitialized) return;
    plat::Log::line("Facebook.postTweet(" + tweet + "): no tweet sheet in this build");
}

}  // namespace qm
