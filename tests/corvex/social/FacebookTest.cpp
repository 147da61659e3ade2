/*
 * Checks what the social object does with posts and tweets before and after the start, and the
 * share texts and links of the configuration. A post depends on the global start flag: without it
 * the post is dropped unlogged, with it the latest post stays in a single slot. Manager, flag and
 * platform are shared by the whole process, so the fixture puts them back around each test.
 */
#include "corvex/social/Facebook.h"

#include <gtest/gtest.h>

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"

using namespace qm;

namespace {

struct FacebookTest : ::testing::Test {
    void SetUp() override { APIManager::resetForTests(); }
    void TearDown() override {
        APIManager::resetForTests();
        // One test switches this static to IOS; left so, later tests would get the empty link.
        CorvexConfig::platform = PlatformList::ANDROID;
    }
    static WallPostDataVO post(const std::string& title) {
        WallPostDataVO p;
        p.title = title;
        return p;
    }
};

TEST_F(FacebookTest, APostBeforeTheStartIsLostAndOneAfterItIsKeptUntilTheNext) {
    Facebook& social = APIManager::instance().social();
    plat::Log::Capture log;
    social.autoLoginAndWallPost(post("early"));
    EXPECT_FALSE(social.tempWallPostData.has_value());
    EXPECT_FALSE(log.contains("autoLoginAndWallPost"));

    // Set by hand in place of a real start, so the object that dropped the early post now accepts
    // one.
    APIManager::isInitialized = true;
    social.autoLoginAndWallPost(post("first"));
    social.autoLoginAndWallPost(post("second"));
    ASSERT_TRUE(social.tempWallPostData.has_value());
    EXPECT_EQ(social.tempWallPostData->title, "second");
    EXPECT_TRUE(log.contains("autoLoginAndWallPost start"));
    EXPECT_TRUE(log.contains("autoLoginAndWallPost end"));

    log.clear();
    social.postTweet("hello");  // no tweet sheet here: nothing opens, nothing is written
    EXPECT_FALSE(log.contains("hello"));
}

TEST_F(FacebookTest, TheShareLinkFollowsThePlatform) {
    EXPECT_EQ(CorvexConfig::facebookClickLink().size(), 75u);
    EXPECT_EQ(CorvexConfig::facebookClickLink().rfind("https://", 0), 0u);
    EXPECT_EQ(CorvexConfig::FACEBOOK_IMAGE_LINK.size(), 64u);
    EXPECT_EQ(CorvexConfig::TWITTER_POST_ANDROID,
              "Check out this awesome game, it's a real brain teaser! Tolvane! " +
                  CorvexConfig::FACEBOOK_CLICK_LINK_ANDROID);
    CorvexConfig::platform = PlatformList::IOS;
    EXPECT_EQ(CorvexConfig::facebookClickLink(), "");
}

}  // namespace
