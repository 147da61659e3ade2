#pragma once

#include <filesystem>
#include <string>

namespace plat {

// The application's three folders. Each can be moved with an environment variable, so tests and
// anyone trying the game can run in temporary folders:
// - application folder (the shipped content): QUILLMERE_APP_DIR, else "app" beside the executable,
//   else, for an installed game in <prefix>/bin, <prefix>/share/quillmere;
// - storage folder (the save file): QUILLMERE_STORAGE_DIR, else $XDG_DATA_HOME/quillmere
//   (~/.local/share/quillmere), created on demand;
// - documents folder (the profile picture): QUILLMERE_DOCUMENTS_DIR, else the XDG documents folder
//   from user-dirs.dirs, else the home folder.
// The environment is read on every call.
class Folders {
  public:
    static std::filesystem::path appDir();
    static std::filesystem::path storageDir();
    static std::filesystem::path documentsDir();
    static std::filesystem::path homeDir();
    static std::filesystem::path executableDir();
    // The content folder for a game that lives in `exeDir` (without the environment override).
    static std::filesystem::path appDirFor(const std::filesystem::path& exeDir);

    // `relative` inside the folder; an absolute path is returned as it is.
    static std::filesystem::path inApp(const std::filesystem::path& relative);
    // Whether a folder is there (the content folder, an asset folder).
    static bool isFolder(const std::filesystem::path& path);
    // Where the content folder is looked for, for messages.
    static std::string appDirSource();
    static std::filesystem::path inStorage(const std::filesystem::path& relative);
    static std::filesystem::path inDocuments(const std::filesystem::path& relative);

    // The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs text ("$HOME/..." or absolute), empty
    // when the text does not set it.
    static std::filesystem::path parseDocumentsDir(const std::string& userDirsText,
                                                   const std::filesystem::path& home);
};

}  // namespace plat
