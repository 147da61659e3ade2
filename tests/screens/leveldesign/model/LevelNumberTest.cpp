/*
 * Pins the conversion between typed level numbers and zero-based indexes, in both directions.
 */
#include "screens/leveldesign/model/LevelNumber.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(LevelNumber, OnlyOneToNinetyNineNameALevel) {
    // A leading zero is accepted, so 01 and 1 both give index 0; nullopt marks refused text,
    // including 100.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 0}, {"01", 0}, {"10", 9}, {"99", 98}, {"0", std::nullopt}, {"00", std::nullopt},
        {"", std::nullopt}, {"100", std::nullopt}, {"5a", std::nullopt}, {" 5", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& [text, index] : cases) EXPECT_EQ(LevelNumber::indexOf(text), index) << '"' << text << '"';
    EXPECT_EQ(LevelNumber::textOf(0), "1");
    EXPECT_EQ(LevelNumber::textOf(98), "99");
}

}  // namespace
}  // namespace qm
