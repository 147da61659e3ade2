#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "corvex/social/WallPostDataVO.h"
#include "corvex/social/extension/ISocialExtension.h"

namespace qm {

// The player's own profile at the social network.
struct FacebookProfile {
    std::string name;
    std::string id;
};

// The social network wrapper: feed posts (logging the player in first when needed), tweets,
// and the player's own profile after every login, handed to profileCallBack. Does nothing
// (and answers false) before the library has started.
class Facebook {
  public:
    static inline const std::string READ_PERMISSIONS = "email,user_likes,user_photos";
    static inline std::function<void(const FacebookProfile&)> profileCallBack;

    Facebook() = default;
    explicit Facebook(std::unique_ptr<ISocialExtension> extension);
    ~Facebook();

    // Gives the wrapper its extension (start-up does, before init).
    void setExtension(std::unique_ptr<ISocialExtension> extension);
    // False where the extension is missing or unsupported.
    bool init();
    // True when already logged in; otherwise starts the login and answers false.
    bool loginFacebook();
    void showWallPost();
    void autoLoginAndWallPost(const WallPostDataVO& wallPostData);
    void postTweet(const std::string& tweet);
    void requestFacebookProfile();

    bool isInited() const { return _isInited; }
    bool waitingForLogin() const { return _isAutoLoginActiveForWallPost; }

    // The post most recently handed in after the start, kept until the next one.
    std::optional<WallPostDataVO> tempWallPostData;

    // The first profile of a "me" answer, when its data is a non-empty JSON list whose first
    // entry has a text name and a plain identifier (letters, digits, '_' or '-', at most 64); none otherwise.
    static std::optional<FacebookProfile> profileFrom(const std::string& data);

  private:
    bool supported() const { return _extension && _extension->isSupported(); }
    void onEvent(const ISocialExtension::Event& e);

    std::unique_ptr<ISocialExtension> _extension;
    bool _isInited = false;
    bool _isAutoLoginActiveForWallPost = false;
};

}  // namespace qm
