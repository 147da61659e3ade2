#include "corvex/social/Facebook.h"

#include "corvex/core/APIManager.h"
#include "platform/core/Log.h"

namespace qm {

void Facebook::autoLoginAndWallPost(const WallPostDataVO& wallPostData) {
    if (!APIManager::isInitialized) return;  // a post handed in before the start is lost
    plat::Log::line("autoLoginAndWallPost start");
    tempWallPostData = wallPostData;
    plat::Log::line("autoLoginAndWallPost end");
}

void Facebook::postTweet(const std::string&) {
    // No tweet sheet on this device: nothing opens and nothing is written.
}

}  // namespace qm
