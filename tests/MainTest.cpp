// The game itself started as a process on a save folder that another game holds: it says so and
// ends at once, without opening or writing anything there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "GameConfig.h"
#include "platform/io/FolderLock.h"
#include "platform/io/TempDir.h"

namespace fs = std::filesystem;

namespace {

// One run of the game on a storage folder, headless, its standard error kept.
class GameProcess {
  public:
    explicit GameProcess(const fs::path& storage) {
        int err[2];
        if (pipe(err) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(err[1], STDERR_FILENO);
            close(err[0]);
            close(err[1]);
            setenv("QUILLMERE_STORAGE_DIR", storage.c_str(), 1);
            setenv("QUILLMERE_APP_DIR", QM_APP_DIR, 1);
            setenv("QUILLMERE_DOCUMENTS_DIR", storage.c_str(), 1);
            setenv("QUILLMERE_CORVEX_SETTINGS", (storage / "none.json").c_str(), 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("QM_HEADLESS", "1", 1);
            execl(QM_GAME_EXE, QM_GAME_EXE, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(err[1]);
        _err = err[0];
    }
    ~GameProcess() {
        if (_pid > 0 && !_ended) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_err >= 0) close(_err);
    }
    // The exit code once it has ended by itself within the time, else nothing (-1).
    int exitCode(std::chrono::milliseconds within = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + within;
        int status = 0;
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        _ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Everything written to standard error (after the process ended).
    std::string errorText() {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(_err, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        return text;
    }

  private:
    pid_t _pid = -1;
    int _err = -1;
    bool _ended = false;
};

const std::string ALREADY_RUNNING = "Quillmere is already running on the save folder ";

TEST(Main, ASecondGameOnTheSameSaveFolderSaysSoAndChangesNothing) {
    TempDir storage;
    // Another game (this test) holds the folder.
    plat::FolderLock other;
    ASSERT_EQ(other.acquire(storage / qm::GameConfig::LOCK_NAME), plat::FolderLock::Result::Held);
    GameProcess second(storage.path());
    const int code = second.exitCode();
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1) << "it did not end by itself";
    const std::string text = second.errorText();
    EXPECT_NE(text.find(ALREADY_RUNNING + storage.path().string()), std::string::npos) << text;
    // Nothing but the lock file: no save was opened or written.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(storage.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{qm::GameConfig::LOCK_NAME});
}

TEST(Main, ARunningGameHoldsItsFolderUntilItEnds) {
    TempDir storage;
    GameProcess first(storage.path());
    // The save is made after the folder is taken (a probe before could take it first).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(storage / qm::GameConfig::DB_NAME) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(storage / qm::GameConfig::DB_NAME)) << "the game did not start";
    plat::FolderLock probe;
    EXPECT_EQ(probe.acquire(storage / qm::GameConfig::LOCK_NAME), plat::FolderLock::Result::Busy);
    GameProcess second(storage.path());
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_NE(second.errorText().find(ALREADY_RUNNING), std::string::npos);
    EXPECT_EQ(first.exitCode(std::chrono::milliseconds(0)), -1) << "the first game goes on";
}

}  // namespace
