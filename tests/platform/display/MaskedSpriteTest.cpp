#include <gtest/gtest.h>

#include "platform/display/MaskedSprite.h"
#include "platform/display/Quad.h"
#include "platform/support/RecordingSupport.h"

using namespace plat;

// Children show, are hit and count in the bounds only inside the windows.
TEST(MaskedSprite, ChildrenShowOnlyThroughItsWindows) {
    auto masked = std::make_shared<MaskedSprite>();
    auto wide = masked->addChild(std::make_shared<Quad>(300, 50));
    masked->setMaskRects({{0, 0, 100, 50}, {200, 0, 100, 50}});

    EXPECT_EQ(masked->hitTest({50, 10}), wide.get());
    EXPECT_EQ(masked->hitTest({150, 10}), nullptr);  // between the windows
    EXPECT_EQ(masked->hitTest({250, 10}), wide.get());
    auto bounds = masked->getBounds(masked.get());
    EXPECT_EQ(bounds, (Rectangle{0, 0, 300, 50}));

    // Drawn once per window, each time clipped to it.
    struct ClipRecorder : testsupport::RecordingSupport {
        std::vector<Rectangle> clips;
        void pushClipRect(const Rectangle& r) override { clips.push_back(r); }
    } support;
    masked->render(support, 1);
    EXPECT_EQ(support.clips, (std::vector<Rectangle>{{0, 0, 100, 50}, {200, 0, 100, 50}}));
    EXPECT_EQ(support.quads.size(), 2u);

    masked->setMaskRects({});
    EXPECT_EQ(masked->hitTest({50, 10}), nullptr);
    ClipRecorder none;
    masked->render(none, 1);
    EXPECT_TRUE(none.quads.empty());
}
