#include "modules/level/model/Directions.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using D = Directions;

TEST(Directions, LocalToRealFollowsTheTable) {
    // rows: rotation; columns: local LEFT, RIGHT, UP, DOWN
    const int table[4][4] = {
        {D::LEFT, D::RIGHT, D::UP, D::DOWN},
        {D::UP, D::DOWN, D::RIGHT, D::LEFT},
        {D::RIGHT, D::LEFT, D::DOWN, D::UP},
        {D::DOWN, D::UP, D::LEFT, D::RIGHT},
    };
    for (unsigned r = 0; r < 4; ++r) {
        for (int local = 0; local < 4; ++local) {
            const int real = D::localToReal(local, r);
            EXPECT_EQ(real, table[r][local]) << "rotation " << r << " local " << local;
            EXPECT_EQ(D::realToLocal(real, r), local);
        }
    }
    // Rotation 1 entered through the real UP side: local LEFT.
    EXPECT_EQ(D::realToLocal(D::UP, 1), D::LEFT);
    // A start at rotation 2 is filled through the real DOWN side.
    EXPECT_EQ(D::localToReal(D::UP, 2), D::DOWN);
}

TEST(Directions, OppositeAndNeighbourSteps) {
    EXPECT_EQ(D::opposite(D::LEFT), D::RIGHT);
    EXPECT_EQ(D::opposite(D::RIGHT), D::LEFT);
    EXPECT_EQ(D::opposite(D::UP), D::DOWN);
    EXPECT_EQ(D::opposite(D::DOWN), D::UP);
    EXPECT_EQ(D::opposite(-1), -1);
    EXPECT_EQ(D::rowStep(D::UP), -1);
    EXPECT_EQ(D::rowStep(D::DOWN), 1);
    EXPECT_EQ(D::columnStep(D::LEFT), -1);
    EXPECT_EQ(D::columnStep(D::RIGHT), 1);
    EXPECT_EQ(D::rowStep(D::LEFT), 0);
}

}  // namespace
}  // namespace qm
