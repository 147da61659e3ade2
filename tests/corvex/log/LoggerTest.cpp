#include "corvex/log/Logger.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

using namespace qm;

namespace {

const std::string kSeparator = "\n " + std::string(60, '-');

struct LoggerTest : ::testing::Test {
    void SetUp() override { Logger::filter(false, {}); }
    void TearDown() override {
        Logger::filter(false, {});
        Logger::logTxt.reset();
    }
    // The number the next numbered line takes; the counter is never reset.
    static std::string next(int ahead = 1) { return std::to_string(Logger::logCount() + ahead); }

    plat::Log::Capture capture;
};

struct TextBox : Logger::TextTarget {
    std::string value;
    std::string text() const override { return value; }
    void setText(const std::string& t) override { value = t; }
};

TEST_F(LoggerTest, TypeTextsCarryTheirPadding) {
    EXPECT_EQ(Logger::COMMAND_LOG, "Command Executed\t\t");
    EXPECT_EQ(Logger::CHECKPOINT_LOG, "Checkpoint Message\t");
    EXPECT_EQ(Logger::WARNING_LOG, "WARNING\t\t        ");
}

TEST_F(LoggerTest, NumberedLinesCountUpInOrderOfWriting) {
    const std::string first = next(1), second = next(2), third = next(3);
    Logger::log(Logger::WARNING_LOG, Logger::objectText("SoundManager"),
                "sound is already loaded, url: a.mp3", "loadSound");
    Logger::log(Logger::COMMAND_LOG, "caller", "m2", "f2");
    Logger::log(Logger::CHECKPOINT_LOG);
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0], first + " | WARNING\t\t         | [object SoundManager] | loadSound | " +
                                      "sound is already loaded, url: a.mp3" + kSeparator);
    EXPECT_EQ(capture.lines()[1], second + " | Command Executed\t\t | caller | f2 | m2" + kSeparator);
    // No caller reads "null"; an empty message still ends with " | " before the separator.
    EXPECT_EQ(capture.lines()[2], third + " | Checkpoint Message\t | null |  | " + kSeparator);
}

TEST_F(LoggerTest, ErrorLinesAreUnnumberedAndLeaveTheCountAlone) {
    const std::string first = next(1), second = next(2);
    Logger::log(Logger::WARNING_LOG, "c", "one", "f");
    Logger::logError(Logger::objectText("SoundManager"), "setSimpleSoundVolume",
                     " there is no simple sound, id : 7");
    Logger::log(Logger::WARNING_LOG, "c", "two", "f");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[1],
              "ERROR! [[object SoundManager] ] [setSimpleSoundVolume ]  there is no simple sound, id : 7");
    EXPECT_EQ(capture.lines()[0].rfind(first + " | ", 0), 0u);
    EXPECT_EQ(capture.lines()[2].rfind(second + " | ", 0), 0u);
}

TEST_F(LoggerTest, HidingATypeDropsItWithoutTakingANumber) {
    Logger::filter(false, {Logger::WARNING_LOG});
    const std::string expected = next(1);
    Logger::log(Logger::WARNING_LOG, "c", "hidden", "f");
    Logger::log(Logger::COMMAND_LOG, "c", "shown", "f");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], expected + " | Command Executed\t\t | c | f | shown" + kSeparator);
}

TEST_F(LoggerTest, ShowingOnlyListedTypes) {
    Logger::filter(true, {Logger::CHECKPOINT_LOG});
    Logger::log(Logger::WARNING_LOG, "c", "hidden", "f");
    Logger::log(Logger::CHECKPOINT_LOG, "c", "shown", "f");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("shown"), std::string::npos);

    // An empty list to show holds back every numbered line; errors still pass.
    Logger::filter(true, {});
    const int before = Logger::logCount();
    Logger::log(Logger::WARNING_LOG, "c", "hidden", "f");
    Logger::log(Logger::COMMAND_LOG, "c", "hidden", "f");
    Logger::logError("c", "f", "still written");
    EXPECT_EQ(Logger::logCount(), before);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[1], "ERROR! [c ] [f ] still written");
}

TEST_F(LoggerTest, AttachedDisplayReceivesEveryWrittenLine) {
    auto box = std::make_shared<TextBox>();
    Logger::logTxt = box;
    const std::string n = next(1);
    Logger::log(Logger::WARNING_LOG, "c", "w", "f");
    Logger::logError("c", "f", "e");
    EXPECT_EQ(box->value,
              n + " | " + Logger::WARNING_LOG + " | c | f | w" + kSeparator + "\nERROR! [c ] [f ] e\n");
    // A display that went away is no longer written to.
    box.reset();
    Logger::logError("c", "f", "after");
    EXPECT_TRUE(capture.contains("after"));
}

}  // namespace
