#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/support/RecordingSupport.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/TiledImage.h"

using namespace plat;
using testsupport::RecordingSupport;

namespace {
TexturePtr atlasRegion(double x, double y, double w, double h) {
    auto page = Texture::solid(512, 512, 0xffffffff)->sharedPage();
    return std::make_shared<Texture>(page, Rectangle{x, y, w, h});
}

void expectRect(const Rectangle& r, Rectangle e) {
    EXPECT_NEAR(r.x, e.x, 1e-9);
    EXPECT_NEAR(r.y, e.y, 1e-9);
    EXPECT_NEAR(r.width, e.width, 1e-9);
    EXPECT_NEAR(r.height, e.height, 1e-9);
}
}  // namespace

TEST(Scale9ImageTest, CornersKeepTheirSizeAndTheCentreStretches) {
    // A 228 x 110 region with the centre rectangle 110, 100, 8, 5.
    auto img = std::make_shared<Scale9Image>(atlasRegion(10, 20, 228, 110), Rectangle{110, 100, 8, 5});
    img->setWidth(400);
    img->setHeight(300);
    EXPECT_DOUBLE_EQ(img->width(), 400);
    EXPECT_DOUBLE_EQ(img->height(), 300);
    EXPECT_DOUBLE_EQ(img->scaleX(), 1);
    RecordingSupport rec;
    img->render(rec, 1);
    ASSERT_EQ(rec.quads.size(), 9u);
    expectRect(rec.quads[0].rect, {0, 0, 110, 100});      // top-left corner as is
    expectRect(rec.quads[0].source, {10, 20, 110, 100});  // offset by the region
    expectRect(rec.quads[1].rect, {110, 0, 180, 100});    // top edge stretched across
    expectRect(rec.quads[2].rect, {290, 0, 110, 100});    // top-right corner
    expectRect(rec.quads[2].source, {128, 20, 110, 100});
    expectRect(rec.quads[4].rect, {110, 100, 180, 195});  // centre both ways
    expectRect(rec.quads[4].source, {120, 120, 8, 5});
    expectRect(rec.quads[8].rect, {290, 295, 110, 5});  // bottom-right corner
}

TEST(Scale9ImageTest, SmallerThanItsCornersShrinksThemEvenly) {
    auto img = std::make_shared<Scale9Image>(atlasRegion(0, 0, 116, 116), Rectangle{50, 50, 5, 5});
    img->setWidth(55);  // corners are 50 + 61 = 111 wide
    img->setHeight(116);
    RecordingSupport rec;
    img->render(rec, 1);
    double total = 0;
    for (auto& q : rec.quads)
        if (q.rect.y == 0) total += q.rect.width;
    EXPECT_NEAR(total, 55, 1e-9);
    // A scaled image: width set in the parent's space keeps the scale.
    img->setScale(2);
    img->setWidth(300);
    EXPECT_DOUBLE_EQ(img->scaleX(), 2);
    EXPECT_DOUBLE_EQ(img->width(), 300);
}

TEST(Scale3ImageTest, HorizontalCapsScaleWithTheHeightAndTheMiddleFills) {
    // Caps of half the width less one pixel, a middle of two pixels.
    auto img = std::make_shared<Scale3Image>(atlasRegion(0, 0, 100, 40), 49, 2);
    img->setHeight(20);  // half height: caps become 24.5 wide
    img->setWidth(150);
    RecordingSupport rec;
    img->render(rec, 1);
    ASSERT_EQ(rec.quads.size(), 3u);
    expectRect(rec.quads[0].rect, {0, 0, 24.5, 20});
    expectRect(rec.quads[1].rect, {24.5, 0, 101, 20});
    expectRect(rec.quads[1].source, {49, 0, 2, 40});
    expectRect(rec.quads[2].rect, {125.5, 0, 24.5, 20});
    expectRect(rec.quads[2].source, {51, 0, 49, 40});
}

TEST(TiledImageTest, RepeatsTheRegionAndCutsTheLastRowAndColumn) {
    auto img = std::make_shared<TiledImage>(atlasRegion(100, 100, 64, 64), 150, 70);
    RecordingSupport rec;
    img->render(rec, 1);
    ASSERT_EQ(rec.quads.size(), 6u);  // 3 columns x 2 rows
    expectRect(rec.quads[0].rect, {0, 0, 64, 64});
    expectRect(rec.quads[2].rect, {128, 0, 22, 64});
    expectRect(rec.quads[2].source, {100, 100, 22, 64});
    expectRect(rec.quads[5].rect, {128, 64, 22, 6});
    expectRect(rec.quads[5].source, {100, 100, 22, 6});
    img->setTextureScale(2);
    rec.quads.clear();
    img->render(rec, 1);
    ASSERT_EQ(rec.quads.size(), 2u);
    expectRect(rec.quads[1].rect, {128, 0, 22, 70});
    expectRect(rec.quads[1].source, {100, 100, 11, 35});
}

TEST(ImageTest, TintAndAlphaReachTheQuadAndTrimmedFramesKeepTheirPlace) {
    auto tex = atlasRegion(10, 10, 30, 20);
    tex->setFrame(Rectangle{-5, -8, 40, 40});  // trimmed: 5 in from the left, 8 from the top
    auto img = std::make_shared<Image>(tex);
    EXPECT_DOUBLE_EQ(img->width(), 40);
    EXPECT_DOUBLE_EQ(img->height(), 40);
    img->setColor(0x336699);
    img->setAlpha(0.5);
    RecordingSupport rec;
    img->render(rec, 0.8);
    ASSERT_EQ(rec.quads.size(), 1u);
    expectRect(rec.quads[0].rect, {5, 8, 30, 20});
    EXPECT_EQ(rec.quads[0].colors[2], 0x336699u);
    EXPECT_NEAR(rec.quads[0].alpha, 0.4, 1e-12);
    double c = 0;
    EXPECT_TRUE(img->getTweenValue("color", c));
    EXPECT_EQ(c, double(0x336699));
}
