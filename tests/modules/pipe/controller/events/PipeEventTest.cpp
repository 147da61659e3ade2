#include "modules/pipe/controller/events/PipeEvent.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PipeEvent, DefaultsAndAddressing) {
    PipeEvent fill(PipeEvent::FILL_PIPE, 3, 2, Directions::UP);
    EXPECT_FALSE(fill.filledDirections().has_value());
    EXPECT_EQ(fill.filledInputDir(), -1);
    EXPECT_TRUE(fill.addresses(3, 2));
    EXPECT_FALSE(fill.addresses(2, 3));
    EXPECT_FALSE(fill.bubbles());
    EXPECT_FALSE(fill.cancelable());
    PipeEvent filled(PipeEvent::PIPE_FILLED, 1, 1, -1, FilledFlags{true, false, true, false},
                     Directions::LEFT);
    EXPECT_EQ(*filled.filledDirections(), (FilledFlags{true, false, true, false}));
    EXPECT_EQ(filled.filledInputDir(), Directions::LEFT);
    // The spelling every sender and listener shares.
    EXPECT_EQ(PipeEvent::SELECT_MODE_DEACTIVATED, "PipeEvent_selectModeDectivated");
}

}  // namespace
}  // namespace qm
