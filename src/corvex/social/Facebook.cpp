#include "corvex/social/Facebook.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"

namespace qm {

using EventKind = ISocialExtension::EventKind;

Facebook::Facebook(std::unique_ptr<ISocialExtension> extension) : _extension(std::move(extension)) {}

Facebook::~Facebook() = default;

void Facebook::setExtension(std::unique_ptr<ISocialExtension> extension) {
    _extension = std::move(extension);
    _isInited = false;
}

bool Facebook::init() {
    if (!supported()) {
        plat::Log::line("Facebook is not supported on this platform.");
        return false;
    }
    if (_isInited) return true;
    _isInited = true;
    _extension->initFacebook(CorvexConfig::FACEBOOK_APP_ID);
    _extension->setEventHandler([this](const ISocialExtension::Event& e) { onEvent(e); });
    plat::Log::line("Facebook initialised");
    return true;
}

bool Facebook::loginFacebook() {
    if (!APIManager::isInitialized || !_isInited) return false;
    if (!_extension->isFacebookLoggedIn()) {
        _extension->loginFacebook(READ_PERMISSIONS);
        return false;
    }
    return true;
}

void Facebook::showWallPost() {
    if (!APIManager::isInitialized || !_isInited || !tempWallPostData) return;
    const WallPostDataVO& post = *tempWallPostData;
    ISocialExtension::FeedDialog dialog;
    dialog.title = post.title;
    dialog.caption = post.caption;
    dialog.message = post.message;
    dialog.description = post.info + " " + post.result;
    dialog.link = post.navigateUrlLink.value_or("");
    dialog.picture = post.imageLink.value_or("");
    _extension->showFeedDialog(dialog);
}

void Facebook::autoLoginAndWallPost(const WallPostDataVO& wallPostData) {
    if (!APIManager::isInitialized) return;
    plat::Log::line("autoLoginAndWallPost start");
    tempWallPostData = wallPostData;
    if (!loginFacebook())
        _isAutoLoginActiveForWallPost = true;
    else
        showWallPost();
    plat::Log::line("autoLoginAndWallPost end");
}

void Facebook::postTweet(const std::string& tweet) {
    if (!APIManager::isInitialized || !_isInited || !_extension->canTweet()) return;
    _extension->showTweetSheet(tweet, [](ISocialExtension::TweetResult result) {
        switch (result) {
            case ISocialExtension::TweetResult::Finished:
                plat::Log::line("Twitter dialog finished.");
                break;
            case ISocialExtension::TweetResult::Failed:
                plat::Log::line("Twitter dialog failed.");
                break;
            case ISocialExtension::TweetResult::Canceled:
                plat::Log::line("Twitter dialog canceled.");
                break;
        }
    });
}

void Facebook::requestFacebookProfile() {
    if (_isInited) _extension->requestMe();
}

std::optional<FacebookProfile> Facebook::profileFrom(const std::string& data) {
    auto list = nlohmann::json::parse(data, nullptr, false);
    if (list.is_discarded() || !list.is_array() || list.empty() || !list[0].is_object()) return std::nullopt;
    const auto& first = list[0];
    auto name = first.find("name");
    auto id = first.find("id");
    if (name == first.end() || id == first.end() || !name->is_string() || !id->is_string())
        return std::nullopt;
    FacebookProfile profile{name->get<std::string>(), id->get<std::string>()};
    const bool plain = !profile.id.empty() && profile.id.size() <= 64 &&
                       std::all_of(profile.id.begin(), profile.id.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
                       });
    if (!plain) return std::nullopt;
    return profile;
}

void Facebook::onEvent(const ISocialExtension::Event& e) {
    switch (e.kind) {
        case EventKind::LoggedIn:
            if (_isAutoLoginActiveForWallPost) {
                showWallPost();
                _isAutoLoginActiveForWallPost = false;
            }
            _extension->requestMe();
            break;
        case EventKind::LoginCancelled:
            _isAutoLoginActiveForWallPost = false;
            break;
        case EventKind::RawGraphResponse: {
            if (e.graphPath != "me") break;
            auto profile = profileFrom(e.data);
            if (!profile) {
                plat::Log::line("Facebook: the profile answer is not a usable profile; ignored");
                break;
            }
            if (profileCallBack) profileCallBack(*profile);
            break;
        }
        default:
            break;
    }
}

}  // namespace qm
