#include "modules/level/loader/AppFileReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Clock.h"

namespace qm {
namespace {

TEST(AppFileReader, ReadsFromTheApplicationFolderOnALaterTurn) {
    plat::Clock::main().reset();
    const auto dir = std::filesystem::temp_directory_path() / "qm_app_reader_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "worldDatas.json") << "{\"version\": 1}";
    setenv("QUILLMERE_APP_DIR", dir.c_str(), 1);
    EXPECT_EQ(AppFileReader::applicationDirectory(), dir.string());

    AppFileReader reader;
    std::string text, error;
    reader.readText(
        "worldDatas.json", [&](const std::string& t) { text = t; }, [&](const std::string& e) { error = e; });
    EXPECT_TRUE(text.empty());  // not inside the call
    plat::Clock::main().advance(0);
    EXPECT_EQ(text, "{\"version\": 1}");

    reader.readText(
        "missing.json", [&](const std::string& t) { text = t; }, [&](const std::string& e) { error = e; });
    plat::Clock::main().advance(0);
    EXPECT_NE(error.find("missing.json"), std::string::npos);

    unsetenv("QUILLMERE_APP_DIR");
    EXPECT_EQ(std::filesystem::path(AppFileReader::applicationDirectory()).filename(), "app");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qm
