#include "modules/level/controller/commands/ParseWorldDataCMD.h"

#include "GameConfig.h"
#include "modules/level/loader/AppFileReader.h"
#include "modules/level/loader/ConfigDataLoader.h"
#include "modules/level/loader/LevelFileCheck.h"
#include "modules/level/model/LevelFileReader.h"
#include "modules/level/model/WorldModel.h"
#include "platform/core/Log.h"
#include "platform/core/Trackable.h"

namespace qm {

std::shared_ptr<WorldModelDataVO> ParseWorldDataCMD::parse(const std::string& text, std::string& error) {
    return LevelFileReader::parse(text, error);
}

std::string ParseWorldDataCMD::fileNamed(const std::string& url) {
    const std::string full = AppFileReader::pathOf(url);
    return full == url ? url : url + " (" + full + ")";
}

void ParseWorldDataCMD::execute() {
    WorldModel& worlds = inject<WorldModel>();
    plat::LifeGuard alive(&worlds);
    auto request = std::make_shared<RequestInfoData>();
    request->url = GameConfig::WORLD_JSON_URL;
    request->callBackFunctionOnComplete = [&worlds, alive](RequestInfoData& r) {
        plat::Log::line("worldJsonLoadComplete");
        std::string error;
        auto data = parse(r.urlLoader ? r.urlLoader->data : std::string(), error);
        if (!data) {
            plat::Log::line("worldJsonLoadError: " + fileNamed(r.url) + " does not read as a level file, " +
                            "nothing was taken over: " + error);
            return;
        }
        // Refused before the take-over: once taken over the file is never read again.
        if (std::string why = LevelFileCheck::refusal(*data); !why.empty()) {
            plat::Log::line("worldJsonLoadError: " + fileNamed(r.url) + " was refused, nothing was taken over: " +
                            why);
            return;
        }
        if (alive.alive()) worlds.dataLoadedFromJson(std::move(data));
    };
    request->callBackFunctionOnError = [](RequestInfoData& r) {
        const std::string why = r.urlLoader && !r.urlLoader->error.empty() ? r.urlLoader->error : "not read";
        plat::Log::line("worldJsonLoadError: " + fileNamed(r.url) + ": " + why);
    };
    ConfigDataLoader::instance().loadData(request);
}

}  // namespace qm
