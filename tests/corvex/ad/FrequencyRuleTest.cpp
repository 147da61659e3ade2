#include "corvex/ad/FrequencyRule.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "corvex/core/CorvexConfig.h"

using namespace qm;

namespace {

TEST(FrequencyRule, WhichRequestsPass) {
    struct Case {
        int frequency, startCount;
        bool force;
        std::string passes;  // one mark per request in turn: 'x' passes, '.' is skipped
    };
    for (const Case& c : {
             Case{1, 0, false, "xxxxx"},
             Case{2, 0, false, "x.x.x"},
             Case{3, 0, false, "x..x..x"},
             Case{2, 5, false, ".x.x"},    // a starting count of 5: the first request is the sixth
             Case{-2, 0, false, "x.x.x"},  // a negative frequency acts as its size
             Case{0, 0, false, "....."},   // frequency 0: nothing unforced passes
             Case{0, 0, true, "xxxxx"},
             Case{2, 0, true, "xxxxx"},
             Case{2, -4, false, "x.x.x"},  // negative multiples are multiples
             Case{INT_MIN, 0, false, "x...."},
             Case{INT_MAX, 0, false, "x...."},
         }) {
        SCOPED_TRACE("frequency " + std::to_string(c.frequency) + " from " + std::to_string(c.startCount) +
                     (c.force ? " forced" : ""));
        LocationDataVO record;
        record.frequency = c.frequency;
        record.requestCounter = c.startCount;
        std::string got;
        for (std::size_t i = 0; i < c.passes.size(); ++i)
            got += FrequencyRule::takeTurn(record, c.force) ? 'x' : '.';
        EXPECT_EQ(got, c.passes);
        // Every request took its turn, passing or not.
        EXPECT_EQ(record.requestCounter, c.startCount + static_cast<int>(c.passes.size()));
    }
}

TEST(FrequencyRule, TheCountWrapsAtTheTopInsteadOfOverflowing) {
    LocationDataVO record;
    record.frequency = 2;
    record.requestCounter = INT_MAX;
    EXPECT_FALSE(FrequencyRule::takeTurn(record, false));  // INT_MAX is odd
    EXPECT_EQ(record.requestCounter, INT_MIN);
    EXPECT_TRUE(FrequencyRule::takeTurn(record, false));  // INT_MIN is a multiple of 2
    EXPECT_EQ(record.requestCounter, INT_MIN + 1);
}

TEST(FrequencyRule, ALocationWithoutARecordCountsNothing) {
    CorvexConfig::AdLocationMap.clear();
    EXPECT_FALSE(FrequencyRule::takeTurn("levelCompleted", true));
    LocationDataVO record;
    record.location = "levelCompleted";
    record.frequency = 2;
    CorvexConfig::AdLocationMap["levelCompleted"] = record;
    EXPECT_TRUE(FrequencyRule::takeTurn("levelCompleted", false));
    FrequencyRule::count("levelCompleted");
    EXPECT_EQ(CorvexConfig::AdLocationMap.at("levelCompleted").requestCounter, 2);
    CorvexConfig::AdLocationMap.clear();
}

}  // namespace
