#pragma once

#include <functional>
#include <string>

#include "corvex/core/extension/Extension.h"

namespace qm {

// The social sharing extension (Facebook login, feed dialog and profile; Twitter tweet sheet)
// as the wrapper sees it.
class ISocialExtension : public Extension {
  public:
    enum class EventKind {
        LoggedIn,
        LoginFailed,
        LoggedOut,
        LoginCancelled,
        RawGraphResponse,
        RequestFailed,
        PublishPermissionRefused,
        ReadPermissionRefused,
        DialogFailed,
        DialogCancelled,
        DialogFinished,
        LoginInvalidated,
    };
    struct Event {
        EventKind kind = EventKind::LoggedIn;
        // Of a raw graph response: the path asked for and its "data" as JSON text, as it came.
        std::string graphPath;
        std::string data;
    };
    struct FeedDialog {
        std::string title, caption, message, description;
        std::string link, picture;
    };
    enum class TweetResult { Finished, Failed, Canceled };

    virtual void initFacebook(const std::string& appId) = 0;
    virtual void setEventHandler(std::function<void(const Event&)> handler) = 0;
    virtual bool isFacebookLoggedIn() const = 0;
    virtual void loginFacebook(const std::string& readPermissions) = 0;
    virtual void showFeedDialog(const FeedDialog& dialog) = 0;
    // The player's own profile: answered as a raw graph response for "me".
    virtual void requestMe() = 0;
    virtual bool canTweet() const = 0;
    virtual void showTweetSheet(const std::string& text, std::function<void(TweetResult)> closed) = 0;
};

}  // namespace qm
