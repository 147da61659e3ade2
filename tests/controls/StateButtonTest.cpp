#include "controls/StateButton.h"

#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/testing/Harness.h"

using namespace qm;

namespace {

struct StateButtonTest : ::testing::Test {
    void SetUp() override {
        up = plat::Texture::solid(200, 100, 0x00ff00ff, "up");
        down = plat::Texture::solid(200, 100, 0xff0000ff, "down");
        button = harness.stage().addChild(std::make_shared<StateButton>(up, "Go", nullptr, down));
        button->setPosition(100, 100);
        button->addEventListener(StateButton::TRIGGERED, plat::ListenerKey::named(this, "t"),
                                 [this](plat::Event&) { ++triggered; });
    }
    const plat::Image& skin() { return static_cast<const plat::Image&>(*button->getChildAt(0)); }

    plat::testing::Harness harness;
    plat::TexturePtr up, down;
    std::shared_ptr<StateButton> button;
    int triggered = 0;
};

TEST_F(StateButtonTest, ATapTriggersAndTheDownTextureShowsWhilePressed) {
    EXPECT_EQ(button->text(), "Go");
    harness.touchBegin(150, 150);
    EXPECT_EQ(skin().texture(), down);
    harness.touchEnd(150, 150);
    EXPECT_EQ(skin().texture(), up);
    EXPECT_EQ(triggered, 1);
    // Released elsewhere: no tap.
    harness.touchBegin(150, 150);
    harness.touchMove(500, 500);
    harness.touchEnd(500, 500);
    EXPECT_EQ(triggered, 1);
}

TEST_F(StateButtonTest, ADisabledButtonRaisesNothingUntilEnabledAgain) {
    button->setEnabled(false);
    harness.tap(150, 150);
    button->trigger();
    EXPECT_EQ(triggered, 0);
    button->setEnabled(true);
    harness.tap(150, 150);
    EXPECT_EQ(triggered, 1);
}

TEST_F(StateButtonTest, UpTextureAloneHasAnEmptyCaptionAndTheTintReachesTheSkin) {
    StateButton plain(up);
    EXPECT_EQ(plain.text(), "");
    plain.setTextureTint(0x345766);
    EXPECT_EQ(static_cast<const plat::Image&>(*plain.getChildAt(0)).color(), 0x345766u);
    EXPECT_DOUBLE_EQ(plain.width(), 200);
}

// Callers scale and place buttons by their bounds (the top menu fits its buttons to a height).
TEST_F(StateButtonTest, AButtonMeasuresAsItsUpTextureWhateverItsMargin) {
    for (double margin : {-1.0, 0.0, 2.0, 10.0}) {
        StateButton b(up, "Go");
        if (margin >= 0) b.setMargin(margin);
        const plat::Rectangle r = b.getBounds(&b);
        EXPECT_DOUBLE_EQ(r.y, 0) << margin;
        EXPECT_DOUBLE_EQ(r.height, 100) << margin;
        EXPECT_DOUBLE_EQ(b.height(), 100) << margin;
    }
}

}  // namespace
