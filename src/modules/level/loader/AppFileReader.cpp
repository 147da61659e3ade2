#include "modules/level/loader/AppFileReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Clock.h"

namespace qm {

std::string AppFileReader::applicationDirectory() {
    if (const char* dir = std::getenv("QUILLMERE_APP_DIR"); dir && *dir) return dir;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "app";
    return (exe.parent_path() / "app").string();
}

void AppFileReader::readText(const std::string& path, std::function<void(const std::string&)> onComplete,
                             std::function<void(const std::string&)> onError) {
    const std::filesystem::path full = std::filesystem::path(path).is_absolute()
                                           ? std::filesystem::path(path)
                                           : std::filesystem::path(applicationDirectory()) / path;
    std::ifstream in(full, std::ios::binary);
    bool ok = false;
    std::string text;
    if (in) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        ok = !in.bad();
        text = buffer.str();
    }
    const std::string error = "cannot read " + full.string();
    plat::Clock::main().callLater(0, [ok, text = std::move(text), error, onComplete, onError] {
        if (ok) {
            if (onComplete) onComplete(text);
        } else if (onError) {
            onError(error);
        }
    });
}

}  // namespace qm
