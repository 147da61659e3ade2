#include "utils/GeometryUtil.h"

#include <gtest/gtest.h>

using qm::GeometryUtil;

// The factors are the truncated decimals the prize wheel relies on, not pi: a round trip lands
// a hair below where it started.
TEST(GeometryUtilTest, RoundTripLandsJustBelowTheStart) {
    double back = GeometryUtil::radianToDegree(GeometryUtil::degreeToRadian(90));
    EXPECT_LT(back, 90);
    EXPECT_NEAR(back, 90, 1e-6);
}
