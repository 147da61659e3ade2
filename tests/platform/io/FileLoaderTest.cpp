#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/io/FileIO.h"
#include "platform/io/FileLoader.h"
#include "platform/io/TempDir.h"
#include "platform/support/SpecialFiles.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

struct FileLoaderTest : ::testing::Test {
    void SetUp() override { Clock::main().reset(); }
    void TearDown() override { Clock::main().reset(); }
    TempDir tmp;
    EnvVar app{"QUILLMERE_APP_DIR", tmp.path().string()};
    FileLoader loader;
};

TEST_F(FileLoaderTest, ALocalReadCompletesOnTheNextFrameNotInsideTheCall) {
    writeText(tmp / "worldDatas.json", "{\"version\": 1}");
    std::vector<FileResult> results;
    loader.read("worldDatas.json", [&](FileResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    Clock::main().advance(16);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].error;
    EXPECT_EQ(results[0].text(), "{\"version\": 1}");
    EXPECT_EQ(results[0].path, tmp / "worldDatas.json");
    Clock::main().advance(16);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(FileLoaderTest, MissingFilesAndFoldersFailWithAReason) {
    fs::create_directories(tmp / "adir");
    std::vector<FileResult> results;
    loader.read("nothing.json", [&](FileResult& r) { results.push_back(r); });
    loader.read("adir", [&](FileResult& r) { results.push_back(r); });
    Clock::main().advance(16);
    ASSERT_EQ(results.size(), 2u);
    for (auto& r : results) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.bytes.empty());
    }
    EXPECT_NE(results[0].error.find("nothing.json"), std::string::npos);
}

TEST_F(FileLoaderTest, ARequestFromACallbackWaitsForTheFollowingFrame) {
    writeText(tmp / "a.txt", "a");
    writeText(tmp / "b.txt", "b");
    std::vector<std::string> order;
    loader.read("a.txt", [&](FileResult& r) {
        order.push_back(r.text());
        loader.read("b.txt", [&](FileResult& r2) { order.push_back(r2.text()); });
    });
    Clock::main().advance(16);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    Clock::main().advance(16);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FileLoaderTest, CancelledAndOrphanedRequestsCallNothing) {
    writeText(tmp / "a.txt", "a");
    int calls = 0;
    RequestId id = loader.read("a.txt", [&](FileResult&) { ++calls; });
    auto owner = std::make_unique<Trackable>();
    loader.read(
        "a.txt", [&](FileResult&) { ++calls; }, owner.get());
    EXPECT_TRUE(loader.cancel(id));
    EXPECT_FALSE(loader.cancel(id));
    owner.reset();
    Clock::main().advance(16);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(loader.pendingCount(), 0u);
}

TEST_F(FileLoaderTest, WorksAgainAfterTheClockDroppedItsFrameHandler) {
    writeText(tmp / "a.txt", "a");
    int calls = 0;
    loader.read("a.txt", [&](FileResult&) { ++calls; });
    Clock::main().advance(16);
    Clock::main().reset();
    loader.read("a.txt", [&](FileResult&) { ++calls; });
    Clock::main().advance(16);
    EXPECT_EQ(calls, 2);
}

TEST_F(FileLoaderTest, UndecodableImagesFailOnALaterFrame) {
    writeText(tmp / "fake.jpg", "not a picture at all");
    std::vector<ImageResult> results;
    loader.readImage("fake.jpg", [&](ImageResult& r) { results.push_back(r); });
    loader.decodeImage(Bytes{1, 2, 3}, "bytes", [&](ImageResult& r) { results.push_back(r); });
    loader.readImage("absent.jpg", [&](ImageResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    Clock::main().advance(16);
    ASSERT_EQ(results.size(), 3u);
    for (auto& r : results) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.texture, nullptr);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_NE(results[2].error.find("absent.jpg"), std::string::npos);
}

TEST(FileIOTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    TempDir tmp;
    const fs::path target = tmp / "sub/facebookAvatar.jpg";
    std::string error;
    ASSERT_TRUE(FileIO::writeFileAtomic(target, Bytes(1000, 7), error)) << error;
    ASSERT_TRUE(FileIO::writeFileAtomic(target, Bytes{1, 2, 3}, error)) << error;
    Bytes back;
    ASSERT_TRUE(FileIO::readFile(target, back, error)) << error;
    EXPECT_EQ(back, (Bytes{1, 2, 3}));
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(tmp / "sub")) ++entries;
    EXPECT_EQ(entries, 1);

    // A folder where the file should go: the write fails and says why.
    fs::create_directories(tmp / "blocked");
    EXPECT_FALSE(FileIO::writeFileAtomic(tmp / "blocked", Bytes{1}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(tmp / "blocked"));
}

TEST(FileIOTest, ReadRefusesFilesOverTheCap) {
    TempDir tmp;
    writeText(tmp / "big", std::string(5000, 'x'));
    Bytes out;
    std::string error;
    EXPECT_FALSE(FileIO::readFile(tmp / "big", out, error, 4096));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(FileIO::readFile(tmp / "big", out, error, 5000));
    EXPECT_EQ(out.size(), 5000u);
}

}  // namespace

TEST(FileIOTest, ReadRefusesPipesDevicesAndFoldersWithoutWaiting) {
    TempDir tmp;
    testsupport::Fifo fifo(tmp / "pipe.json");
    ASSERT_TRUE(fifo.made);
    ASSERT_TRUE(testsupport::linkToEndlessDevice(tmp / "zero.mp3"));
    std::filesystem::create_directories(tmp / "folder");
    for (const char* name : {"pipe.json", "zero.mp3", "folder"}) {
        SCOPED_TRACE(name);
        Bytes out;
        std::string error;
        EXPECT_FALSE(FileIO::readFile(tmp / name, out, error));
        EXPECT_EQ(error, "not a regular file: " + (tmp / name).string());
        EXPECT_TRUE(out.empty());
        error.clear();
        EXPECT_TRUE(FileIO::isOtherThanFile(tmp / name, error));
        EXPECT_FALSE(error.empty());
    }
    writeText(tmp / "plain", "x");
    std::string error;
    EXPECT_FALSE(FileIO::isOtherThanFile(tmp / "plain", error));
    EXPECT_FALSE(FileIO::isOtherThanFile(tmp / "absent", error));
}

// The level file's read (and every other through the loader) on a pipe: refused on the next
// frame, and the frame is not held.
TEST_F(FileLoaderTest, APipeInPlaceOfAFileFailsOnTheNextFrame) {
    testsupport::Fifo fifo(tmp / "worldDatas.json");
    ASSERT_TRUE(fifo.made);
    std::vector<FileResult> results;
    loader.read("worldDatas.json", [&](FileResult& r) { results.push_back(r); });
    Clock::main().advance(16);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_NE(results[0].error.find("not a regular file"), std::string::npos) << results[0].error;
}
