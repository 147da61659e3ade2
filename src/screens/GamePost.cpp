#include "screens/GamePost.h"

#include "corvex/core/CorvexConfig.h"

namespace qm {

WallPostDataVO GamePost::make() {
    WallPostDataVO post;
    post.title = CorvexConfig::FACEBOOK_POST_TITLE;
    post.info = CorvexConfig::FACEBOOK_POST_INFO;
    post.result = CorvexConfig::FACEBOOK_POST_RESULT;
    post.message = CorvexConfig::FACEBOOK_MESSAGE;
    post.caption = CorvexConfig::FACEBOOK_CAPTION;
    post.navigateUrlLink = CorvexConfig::facebookClickLink();
    post.imageLink = CorvexConfig::FACEBOOK_IMAGE_LINK;
    return post;
}

}  // namespace qm
