// Saves that cannot reach the file: a read-only storage folder and a full disk. The stored
// progress is never replaced, the failure is told by its cause, and the next save tries again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "modules/db/SaveTestSupport.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/db/model/SaveNoticeModel.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::Launch;

constexpr uid_t NOBODY = 65534;

plat::Bytes fileBytes(const fs::path& p) {
    plat::Bytes bytes;
    std::string error;
    plat::FileIO::readFile(p, bytes, error);
    return bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void setWritable(const fs::path& folder, bool writable) {
    for (const auto& entry : fs::directory_iterator(folder))
        chmod(entry.path().c_str(), writable ? 0644 : 0444);
    chmod(folder.c_str(), writable ? 0755 : 0555);
}

// Runs `checks` in a child process that cannot write in `folder`: the folder and its files are
// made read-only, and a test process running as root (which writes anywhere) becomes the user
// "nobody" in the child, owning the folder so that it can make it writable again. What `checks`
// writes into its text comes back as failures of the test.
void inChildWithoutWriteAccess(const fs::path& folder, const std::function<void(std::string&)>& checks) {
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(folder.c_str(), NOBODY, NOBODY), 0);
        for (const auto& entry : fs::directory_iterator(folder))
            ASSERT_EQ(chown(entry.path().c_str(), NOBODY, NOBODY), 0);
    }
    setWritable(folder, false);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        std::string failures;
        if (root && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            failures = "cannot become nobody\n";
        else
            checks(failures);
        const bool sent =
            write(channel[1], failures.data(), failures.size()) == static_cast<ssize_t>(failures.size());
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    std::string failures;
    char buf[4096];
    for (ssize_t n; (n = read(channel[0], buf, sizeof buf)) > 0;)
        failures.append(buf, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    setWritable(folder, true);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not end normally";
    EXPECT_TRUE(failures.empty()) << failures;
}

// In the child: a failed check is a line of text.
auto checker(std::string& failures) {
    return [&failures](bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    };
}

// A read-only folder: what is stored is read and shown (never defaults over it), every save
// fails as "read-only" and changes nothing, and once the folder can be written again the next
// save goes through with the live state.
TEST(SaveFailure, AReadOnlyFolderShowsTheStoredProgressAndTheNextSaveOnceWritableStoresIt) {
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "a save in the folder" : "an empty folder");
        TempDir dir;
        const fs::path file = dir / "quillmere.db";
        if (stored) {
            Launch launch(dir.path());
            launch.load();
            launch.user().addCoins(7);
            launch.user().setStarCount(0, 0, 3);
            launch.save();
        }
        const auto before = fileBytes(file);
        const auto names = namesIn(dir.path());
        inChildWithoutWriteAccess(dir.path(), [&](std::string& failures) {
            auto check = checker(failures);
            plat::Log::setEcho(false);
            plat::Log::Capture log;
            Launch launch(dir.path());
            launch.load();
            check(launch.user().getUserCoins() == (stored ? 107 : 100),
                  "coins " + std::to_string(launch.user().getUserCoins()));
            check(launch.user().getStarCount(0, 0) == (stored ? 3 : 0), "stars");
            check(launch.user().sessionCounter() == (stored ? 2 : 1), "start counter");
            check(launch.db().lastFailure() == SaveFailure::ReadOnly, "the failure is not read-only");
            check(launch.db().canSave(), "saving was turned off");
            check(log.contains("cannot be written"), "no line says the folder cannot be written");
            check(fileBytes(file) == before, "the file changed");
            check(namesIn(dir.path()) == names, "the folder changed");

            setWritable(dir.path(), true);
            launch.user().addCoins(1);
            launch.save();
            check(launch.db().lastFailure() == SaveFailure::None, "the save after did not go through");
            auto after = test::storedState(file);
            check(after.clean() && after.state->userModelData->coins == (stored ? 108 : 101),
                  "the stored coins are not the live ones");
            check(after.clean() && after.state->userModelData->sessionCounter == (stored ? 2 : 1),
                  "the stored start counter is not the live one");
        });
    }
}

// A full disk ("database or disk is full"): the save fails with that cause and leaves the last
// stored state; once there is room the next save stores the live state.
TEST(SaveFailure, AFullDiskFailsTheSaveByItsCauseAndTheNextSaveWithRoomGoesThrough) {
    TempDir dir;
    Launch launch(dir.path());
    launch.load();
    SqlConnection& db = *launch.db().proxyData().connection;
    auto pages = db.prepare("PRAGMA page_count");
    ASSERT_TRUE(pages && pages->nextRow());
    ASSERT_TRUE(db.exec("PRAGMA max_page_count = " + std::to_string(pages->columnInt(0))));
    pages.reset();

    GameStateDataVO state;
    state.userModelData = launch.user().userModelData();
    // Far more than the file has room for.
    for (int level = 0; level < 2000; ++level) launch.user().setHighScore(0, level, level);
    launch.user().addCoins(5);
    plat::Log::Capture log;
    EXPECT_FALSE(launch.db().updateGameState(state));
    EXPECT_EQ(launch.db().lastFailure(), SaveFailure::DiskFull);
    EXPECT_TRUE(log.contains("database or disk is full"));
    EXPECT_EQ(test::storedState(dir / "quillmere.db").state->userModelData->coins, 100);

    ASSERT_TRUE(db.exec("PRAGMA max_page_count = 1000000"));
    EXPECT_TRUE(launch.db().updateGameState(state));
    EXPECT_EQ(launch.db().lastFailure(), SaveFailure::None);
    EXPECT_EQ(test::storedState(dir / "quillmere.db").state->userModelData->coins, 105);
}

}  // namespace
}  // namespace qm
