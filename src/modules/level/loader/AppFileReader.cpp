#include "modules/level/loader/AppFileReader.h"

#include "platform/io/FileLoader.h"
#include "platform/io/Folders.h"

namespace qm {

std::string AppFileReader::applicationDirectory() { return plat::Folders::appDir().string(); }

std::string AppFileReader::pathOf(const std::string& path) { return plat::Folders::inApp(path).string(); }

void AppFileReader::readText(const std::string& path, std::function<void(const std::string&)> onComplete,
                             std::function<void(const std::string&)> onError) {
    // The platform loader answers on a later frame and resolves relative paths in the app folder.
    plat::FileLoader::main().read(path, [onComplete, onError](plat::FileResult& result) {
        if (result.ok) {
            if (onComplete) onComplete(result.text());
        } else if (onError) {
            onError(result.error.empty() ? "cannot read " + result.path.string() : result.error);
        }
    });
}

}  // namespace qm
