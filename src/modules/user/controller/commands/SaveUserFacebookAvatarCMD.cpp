#include "modules/user/controller/commands/SaveUserFacebookAvatarCMD.h"

#include "modules/user/model/FacebookAvatar.h"
#include "modules/user/services/AvatarDownloader.h"
#include "platform/core/Log.h"

namespace qm {

void SaveUserFacebookAvatarCMD::execute() {
    const std::string& id = event().avatarId;
    const auto url = FacebookAvatar::pictureUrl(id);
    if (!url) {
        plat::Log::line(
            FacebookAvatar::isPlainId(id)
                ? "Profile picture: the picture service \"" + FacebookAvatar::pictureService +
                      "\" is not a plain https address; nothing downloaded"
                : "Profile picture: the profile id is not a plain identifier; nothing downloaded");
        return;
    }
    // The answer needs nothing of this command, which is gone by then.
    const std::filesystem::path target = FacebookAvatar::filePath();
    inject<AvatarDownloader>().fetch(
        *url, FacebookAvatar::downloadOptions(), [target](plat::HttpResponse& response) {
            if (!response.ok) {
                plat::Log::line(
                    "Profile picture not downloaded (" +
                    (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error) +
                    "); the earlier picture stays");
                return;
            }
            std::string error;
            if (!FacebookAvatar::store(response.body, target, error)) {
                plat::Log::line("Profile picture not stored (" + error + "); the earlier picture stays");
                return;
            }
            plat::Log::line("Profile picture saved: " + target.string());
        });
}

}  // namespace qm
