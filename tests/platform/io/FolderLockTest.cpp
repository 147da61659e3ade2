#include "platform/io/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/io/TempDir.h"

namespace {

using Result = plat::FolderLock::Result;

// What a lock attempt on the file gives in another process.
int tryInChild(const std::filesystem::path& file) {
    const pid_t child = fork();
    if (child == 0) {
        plat::FolderLock lock;
        _exit(static_cast<int>(lock.acquire(file)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FolderLock, OneHolderAtATimeInAnyProcess) {
    TempDir dir;
    const auto file = dir / "game.lock";
    plat::FolderLock first;
    ASSERT_EQ(first.acquire(file), Result::Held) << first.error();
    EXPECT_TRUE(first.held());
    EXPECT_EQ(tryInChild(file), static_cast<int>(Result::Busy));
    // A second open in the same process is refused as well.
    plat::FolderLock second;
    EXPECT_EQ(second.acquire(file), Result::Busy);
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_EQ(tryInChild(file), static_cast<int>(Result::Held));
    EXPECT_EQ(second.acquire(file), Result::Held);
}

TEST(FolderLock, AKilledHolderLeavesTheFileFree) {
    TempDir dir;
    const auto file = dir / "game.lock";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        plat::FolderLock lock;
        const char got = lock.acquire(file) == Result::Held ? 'y' : 'n';
        if (write(ready[1], &got, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    EXPECT_EQ(got, 'y');
    plat::FolderLock lock;
    EXPECT_EQ(lock.acquire(file), Result::Busy);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.acquire(file), Result::Held);
}

TEST(FolderLock, AFolderThatIsNotThereIsReportedNotHeld) {
    TempDir dir;
    plat::FolderLock lock;
    EXPECT_EQ(lock.acquire(dir / "missing" / "game.lock"), Result::Unavailable);
    EXPECT_NE(lock.error().find("missing"), std::string::npos) << lock.error();
    EXPECT_FALSE(lock.held());
}

}  // namespace
