#include "platform/io/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/FileIO.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

// The XDG folder list is a few lines.
constexpr std::size_t kMaxUserDirsBytes = 64u << 10;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Creates the folder when missing; logs once per failure so a read-only home stays visible.
fs::path ensureDir(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) Log::line("Folders: cannot create " + dir.string() + ": " + ec.message());
    }
    return dir;
}

fs::path join(const fs::path& dir, const fs::path& relative) {
    if (relative.is_absolute()) return relative;
    return dir / relative;
}

}  // namespace

fs::path Folders::homeDir() {
    std::string home = env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::temp_directory_path();
}

fs::path Folders::executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path Folders::appDirFor(const fs::path& exeDir) {
    // A build keeps its content in app/ beside the game; an installed game (prefix/bin) finds it
    // in prefix/share/quillmere.
    fs::path beside = exeDir / "app";
    if (isFolder(beside)) return beside;
    fs::path installed = exeDir.parent_path() / "share" / "quillmere";
    if (exeDir.filename() == "bin" && isFolder(installed)) return installed;
    return beside;
}

fs::path Folders::appDir() {
    std::string over = env("QUILLMERE_APP_DIR");
    if (!over.empty()) return over;
    return appDirFor(executableDir());
}

fs::path Folders::storageDir() {
    std::string over = env("QUILLMERE_STORAGE_DIR");
    if (!over.empty()) return ensureDir(over);
    std::string data = env("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    fs::path base =
        (!data.empty() && fs::path(data).is_absolute()) ? fs::path(data) : homeDir() / ".local/share";
    return ensureDir(base / "quillmere");
}

fs::path Folders::parseDocumentsDir(const std::string& text, const fs::path& home) {
    std::istringstream in(text);
    std::string line;
    fs::path found;
    while (std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            std::string rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/') continue;
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            found = rest.empty() ? home : home / rest;
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    return found;
}

fs::path Folders::documentsDir() {
    std::string over = env("QUILLMERE_DOCUMENTS_DIR");
    if (!over.empty()) return ensureDir(over);
    fs::path home = homeDir();
    std::string config = env("XDG_CONFIG_HOME");
    fs::path configDir =
        (!config.empty() && fs::path(config).is_absolute()) ? fs::path(config) : home / ".config";
    Bytes text;
    std::string error;
    // Read as every file is: a pipe or a device in its place must not hold the start-up.
    if (FileIO::readFile(configDir / "user-dirs.dirs", text, error, kMaxUserDirsBytes)) {
        fs::path docs = parseDocumentsDir(std::string(text.begin(), text.end()), home);
        std::error_code ec;
        // A documents entry naming a folder that is gone falls back to home rather than failing.
        if (!docs.empty() && fs::is_directory(docs, ec)) return docs;
    }
    return home;
}

bool Folders::isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string Folders::appDirSource() {
    return env("QUILLMERE_APP_DIR").empty() ? "app/ beside the executable, or share/quillmere of its prefix"
                                            : "QUILLMERE_APP_DIR";
}

fs::path Folders::inApp(const fs::path& relative) {
    return join(appDir(), relative);
}
fs::path Folders::inStorage(const fs::path& relative) {
    return join(storageDir(), relative);
}
fs::path Folders::inDocuments(const fs::path& relative) {
    return join(documentsDir(), relative);
}

}  // namespace plat
