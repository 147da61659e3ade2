#include "corvex/social/extension/LocalSocialExtension.h"

#include <nlohmann/json.hpp>

#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInDialogVC.h"
#include "corvex/core/view/StandInStyle.h"
#include "platform/core/Log.h"

namespace qm {

using B = StandInDialogVC::Button;

LocalSocialExtension::LocalSocialExtension() : _outbox(OUTBOX) {}

LocalSocialExtension::~LocalSocialExtension() {
    if (_dialog) CorvexOverlay::hide(_dialog.get());
}

void LocalSocialExtension::initFacebook(const std::string&) {
    plat::Log::line("Facebook stand-in ready (posts go to " + OUTBOX + ")");
}

void LocalSocialExtension::send(Event e) {
    deliver([this, e = std::move(e)] {
        if (_handler) _handler(e);
    });
}

void LocalSocialExtension::send(EventKind kind) {
    Event e;
    e.kind = kind;
    send(std::move(e));
}

bool LocalSocialExtension::open(std::shared_ptr<StandInDialogVC> dialog) {
    if (_dialog && CorvexOverlay::isShowing(_dialog.get())) return false;
    _dialog = std::move(dialog);
    CorvexOverlay::show(_dialog);
    return true;
}

void LocalSocialExtension::loginFacebook(const std::string&) {
    auto login = std::make_shared<StandInDialogVC>(
        "Facebook", StandInStyle::FACEBOOK,
        std::vector<std::string>{"Log in to Quillmere with Facebook?",
                                 "Quillmere will see your name and picture."},
        std::vector<B>{
            B{"Log in", StandInStyle::FACEBOOK,
              [this] {
                  _loggedIn = true;
                  send(EventKind::LoggedIn);
              }},
            B{"Cancel", StandInStyle::BUTTON_NEUTRAL, [this] { send(EventKind::LoginCancelled); }, true}});
    if (!open(login)) send(EventKind::LoginFailed);
}

void LocalSocialExtension::showFeedDialog(const FeedDialog& d) {
    std::vector<std::string> lines{d.title, d.caption, d.message, d.description};
    if (!d.link.empty()) lines.push_back(d.link);
    auto feed = std::make_shared<StandInDialogVC>(
        "Share on Facebook", StandInStyle::FACEBOOK, lines,
        std::vector<B>{
            B{"Share", StandInStyle::FACEBOOK,
              [this, d] {
                  _outbox.append({{"kind", "feed"},
                                  {"title", d.title},
                                  {"caption", d.caption},
                                  {"message", d.message},
                                  {"description", d.description},
                                  {"link", d.link},
                                  {"picture", d.picture}});
                  send(EventKind::DialogFinished);
              }},
            B{"Cancel", StandInStyle::BUTTON_NEUTRAL, [this] { send(EventKind::DialogCancelled); }, true}});
    if (!open(feed)) send(EventKind::DialogFailed);
}

void LocalSocialExtension::requestMe() {
    if (!_loggedIn) return send(EventKind::RequestFailed);
    Event e;
    e.kind = EventKind::RawGraphResponse;
    e.graphPath = "me";
    e.data = nlohmann::json::array({{{"name", PROFILE_NAME}, {"id", PROFILE_ID}}}).dump();
    send(std::move(e));
}

void LocalSocialExtension::showTweetSheet(const std::string& text, std::function<void(TweetResult)> closed) {
    auto finish = [this, closed](TweetResult result) {
        deliver([closed, result] {
            if (closed) closed(result);
        });
    };
    auto sheet = std::make_shared<StandInDialogVC>(
        "Tweet", StandInStyle::TWITTER, std::vector<std::string>{text},
        std::vector<B>{
            B{"Tweet", StandInStyle::TWITTER,
              [this, text, finish] {
                  finish(_outbox.append({{"kind", "tweet"}, {"text", text}}) ? TweetResult::Finished
                                                                             : TweetResult::Failed);
              }},
            B{"Cancel", StandInStyle::BUTTON_NEUTRAL, [finish] { finish(TweetResult::Canceled); }, true}});
    if (!open(sheet)) finish(TweetResult::Failed);
}

}  // namespace qm
