#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corvex/core/extension/JsonLinesFile.h"
#include "corvex/social/extension/ISocialExtension.h"

namespace qm {

class StandInDialogVC;

// The social network's stand-in: a login dialog, a feed dialog that shows the post and, when
// shared, appends it to "corvex-socialOutbox.jsonl" in the storage folder, a tweet sheet that
// does the same with the tweet, and a fixed answer for the player's own profile.
class LocalSocialExtension : public ISocialExtension {
  public:
    static inline const std::string OUTBOX = "corvex-socialOutbox.jsonl";
    static inline const std::string PROFILE_NAME = "Local Player";
    static inline const std::string PROFILE_ID = "100000000000001";

    LocalSocialExtension();
    ~LocalSocialExtension() override;

    void initFacebook(const std::string& appId) override;
    void setEventHandler(std::function<void(const Event&)> handler) override {
        _handler = std::move(handler);
    }
    bool isFacebookLoggedIn() const override { return _loggedIn; }
    void loginFacebook(const std::string& readPermissions) override;
    void showFeedDialog(const FeedDialog& dialog) override;
    void requestMe() override;
    bool canTweet() const override { return true; }
    void showTweetSheet(const std::string& text, std::function<void(TweetResult)> closed) override;

    StandInDialogVC* dialog() const { return _dialog.get(); }

  private:
    void send(Event e);
    void send(EventKind kind);
    // Opens a dialog unless one is open; false when another is open.
    bool open(std::shared_ptr<StandInDialogVC> dialog);

    std::function<void(const Event&)> _handler;
    JsonLinesFile _outbox;
    bool _loggedIn = false;
    std::shared_ptr<StandInDialogVC> _dialog;
};

}  // namespace qm
