// Every headless harness draws the frames it skips and compares them with the last one drawn: a
// skipped frame that would have looked different is a change the display list did not report,
// and fails the test that ran it.
#include <gtest/gtest.h>

#include "platform/testing/Harness.h"

namespace {
const bool installed = [] {
    plat::testing::Harness::setStaleFrameHandler([](std::uint64_t count) {
        ADD_FAILURE() << count << " skipped frame(s) differed from the last frame drawn (see the log)";
    });
    return true;
}();
}  // namespace
