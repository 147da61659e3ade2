#include <gtest/gtest.h>

#include "platform/io/Folders.h"
#include "platform/io/TempDir.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

TEST(FoldersTest, OverridesWinAndStorageAndDocumentsAreCreated) {
    TempDir tmp;
    EnvVar app("QUILLMERE_APP_DIR", (tmp / "app").string());
    EnvVar storage("QUILLMERE_STORAGE_DIR", (tmp / "store/deep").string());
    EnvVar docs("QUILLMERE_DOCUMENTS_DIR", (tmp / "docs").string());

    EXPECT_EQ(Folders::appDir(), tmp / "app");
    EXPECT_EQ(Folders::storageDir(), tmp / "store/deep");
    EXPECT_TRUE(fs::is_directory(tmp / "store/deep"));
    EXPECT_EQ(Folders::documentsDir(), tmp / "docs");
    EXPECT_TRUE(fs::is_directory(tmp / "docs"));
    EXPECT_EQ(Folders::inStorage("quillmere.db"), tmp / "store/deep/quillmere.db");
    EXPECT_EQ(Folders::inApp("worldDatas.json"), tmp / "app/worldDatas.json");
    EXPECT_EQ(Folders::inApp("/etc/hosts"), fs::path("/etc/hosts"));
}

TEST(FoldersTest, DefaultsFollowTheXdgRules) {
    TempDir tmp;
    EnvVar app("QUILLMERE_APP_DIR", std::nullopt);
    EnvVar storage("QUILLMERE_STORAGE_DIR", std::nullopt);
    EnvVar docs("QUILLMERE_DOCUMENTS_DIR", std::nullopt);
    EnvVar home("HOME", tmp.path().string());
    EnvVar config("XDG_CONFIG_HOME", std::nullopt);

    // The application folder sits beside the executable.
    EXPECT_EQ(Folders::appDir(), Folders::executableDir() / "app");

    {
        EnvVar data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(Folders::storageDir(), tmp / ".local/share/quillmere");
        EXPECT_TRUE(fs::is_directory(tmp / ".local/share/quillmere"));
    }
    {
        EnvVar data("XDG_DATA_HOME", (tmp / "data").string());
        EXPECT_EQ(Folders::storageDir(), tmp / "data/quillmere");
    }
    {
        EnvVar data("XDG_DATA_HOME", "relative/data");  // ignored, as the XDG rules say
        EXPECT_EQ(Folders::storageDir(), tmp / ".local/share/quillmere");
    }

    // No user-dirs.dirs: home.
    EXPECT_EQ(Folders::documentsDir(), tmp.path());
    // An entry naming a folder that does not exist: home as well.
    writeText(tmp / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(Folders::documentsDir(), tmp.path());
    fs::create_directories(tmp / "Dokumente");
    EXPECT_EQ(Folders::documentsDir(), tmp / "Dokumente");
    // XDG_CONFIG_HOME moves the file.
    EnvVar config2("XDG_CONFIG_HOME", (tmp / "cfg").string());
    EXPECT_EQ(Folders::documentsDir(), tmp.path());
}

TEST(FoldersTest, AnInstalledGameFindsItsContentInItsPrefix) {
    TempDir tmp;
    fs::create_directories(tmp / "prefix/bin");
    // Nothing installed yet: the build layout's name, for the message that it is missing.
    EXPECT_EQ(Folders::appDirFor(tmp / "prefix/bin"), tmp / "prefix/bin/app");
    fs::create_directories(tmp / "prefix/share/quillmere");
    EXPECT_EQ(Folders::appDirFor(tmp / "prefix/bin"), tmp / "prefix/share/quillmere");
    // A build folder's own app/ wins over anything around it.
    fs::create_directories(tmp / "prefix/bin/app");
    EXPECT_EQ(Folders::appDirFor(tmp / "prefix/bin"), tmp / "prefix/bin/app");
    // Only a bin folder looks into its prefix.
    fs::create_directories(tmp / "other/games");
    fs::create_directories(tmp / "other/share/quillmere");
    EXPECT_EQ(Folders::appDirFor(tmp / "other/games"), tmp / "other/games/app");
}

TEST(FoldersTest, ParsesTheDocumentsEntryOfUserDirs) {
    const fs::path home = "/home/ann";
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann/Documents"},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "/home/ann/Docs"},
        {"  XDG_DOCUMENTS_DIR=\"/srv/papers\"  \r\n", "/srv/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/ann"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", ""},  // not $HOME followed by a slash
        {"XDG_DOCUMENTS_DIR=relative\n", ""},
        {"XDG_DOCUMENTS_DIR=\"relative/x\"\n", ""},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Folders::parseDocumentsDir(c.text, home), fs::path(c.expected)) << c.text;
}

}  // namespace
