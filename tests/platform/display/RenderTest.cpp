#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/testing/Harness.h"

using namespace plat;
using plat::testing::Harness;

namespace {

// A texture of two flat halves: `first` on the left (or top), `second` on the right (or bottom).
TexturePtr halves(int w, int h, std::uint32_t first, std::uint32_t second, bool vertical = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto map = [&](std::uint32_t c) {
        return SDL_MapRGBA(s->format, c >> 24, (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
    };
    SDL_Rect a = vertical ? SDL_Rect{0, 0, w, h / 2} : SDL_Rect{0, 0, w / 2, h};
    SDL_Rect b = vertical ? SDL_Rect{0, h / 2, w, h - h / 2} : SDL_Rect{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &a, map(first));
    SDL_FillRect(s, &b, map(second));
    return Texture::fromPage(std::make_shared<TexturePage>(s, "halves"));
}

std::uint32_t rgb(std::uint32_t rgba) {
    return rgba >> 8;
}

constexpr std::uint32_t WHITE = 0xffffffff, BLUE = 0x0000ffff;

struct RenderTest : ::testing::Test {
    Harness h{Harness::Options{180, 320, 180}};
    void SetUp() override { ASSERT_TRUE(h.ok()); }
};

}  // namespace

TEST_F(RenderTest, SmallSceneWrittenAsPngHasTheRightPixels) {
    Stage& stage = h.stage();
    stage.setColor(0x202020);

    auto red = std::make_shared<Quad>(40, 40, 0xff0000);
    red->setPosition(10, 10);
    stage.addChild(red);

    auto mirrored = std::make_shared<Image>(halves(40, 20, WHITE, BLUE));
    mirrored->setPosition(100, 10);
    mirrored->setScaleX(-1);  // spans x 60..100, blue now on the left
    stage.addChild(mirrored);

    auto turned = std::make_shared<Image>(halves(40, 40, WHITE, BLUE, true));
    turned->setPosition(150, 60);
    turned->setRotation(std::numbers::pi / 2);  // top half (white) ends up on the right
    stage.addChild(turned);

    auto tinted = std::make_shared<Image>(Texture::solid(20, 20, WHITE));
    tinted->setColor(0x00ff00);
    tinted->setPosition(10, 110);
    stage.addChild(tinted);

    auto faded = std::make_shared<Quad>(20, 20, 0xffffff);
    faded->setAlpha(0.5);
    faded->setPosition(40, 110);
    stage.addChild(faded);

    auto clipped = std::make_shared<Sprite>();
    clipped->setPosition(70, 110);
    clipped->setClipRect(Rectangle{0, 0, 10, 10});
    clipped->addChild(std::make_shared<Quad>(40, 40, 0xffff00));
    stage.addChild(clipped);

    h.step();
    std::string path = (std::filesystem::temp_directory_path() / "qm_render_scene.png").string();
    ASSERT_TRUE(h.capturePNG(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 180);
    EXPECT_EQ(png->h, 320);
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    };
    EXPECT_EQ(at(5, 5), 0x202020u);     // stage colour
    EXPECT_EQ(at(30, 30), 0xff0000u);   // quad
    EXPECT_EQ(at(52, 30), 0x202020u);   // just past it
    EXPECT_EQ(at(65, 20), 0x0000ffu);   // mirrored: blue left
    EXPECT_EQ(at(95, 20), 0xffffffu);   //           white right
    EXPECT_EQ(at(140, 80), 0xffffffu);  // turned: white on the right
    EXPECT_EQ(at(120, 80), 0x0000ffu);  //         blue on the left
    EXPECT_EQ(at(20, 120), 0x00ff00u);  // tint multiplied in
    std::uint32_t half = at(50, 120);   // white at half alpha over dark grey
    EXPECT_NEAR(double((half >> 16) & 0xff), (255 + 0x20) / 2.0, 2);
    EXPECT_EQ(at(75, 115), 0xffff00u);  // inside the clip
    EXPECT_EQ(at(85, 115), 0x202020u);  // cut off
    EXPECT_EQ(at(75, 125), 0x202020u);
    SDL_FreeSurface(png);
    std::remove(path.c_str());
}

TEST_F(RenderTest, QuadsOfOneTextureGoOutInOneCallAndUnseenOnesAreSkipped) {
    // Tinted, so they go to SDL (untinted upright pictures the renderer blits itself).
    auto tex = Texture::solid(8, 8, WHITE);
    for (int i = 0; i < 5; ++i) {
        auto img = std::make_shared<Image>(tex);
        img->setPosition(10 + i * 10, 10);
        img->setColor(0xffee00);
        h.stage().addChild(img);
    }
    h.step();
    EXPECT_EQ(h.app().lastFrameStats().drawCalls, 1);
    EXPECT_EQ(h.app().lastFrameStats().quads, 5);

    // Another texture in between splits the batch; one far outside is not sent at all.
    auto other = std::make_shared<Image>(Texture::solid(8, 8, BLUE));
    other->setPosition(10, 40);
    other->setColor(0xffee00);
    h.stage().addChildAt(other, 2);
    auto away = std::make_shared<Image>(tex);
    away->setPosition(-500, -500);
    away->setColor(0xffee00);
    h.stage().addChild(away);
    h.step();
    EXPECT_EQ(h.app().lastFrameStats().drawCalls, 3);
    EXPECT_EQ(h.app().lastFrameStats().quads, 6);
    EXPECT_EQ(h.app().lastFrameStats().culled, 1);
    EXPECT_EQ(h.app().lastFrameStats().blits, 0);

    // Untinted, the same pictures are blitted one by one, with no SDL call.
    for (int i = 0; i < h.stage().numChildren(); ++i)
        if (auto* img = dynamic_cast<Image*>(h.stage().getChildAt(i).get())) img->setColor(0xffffff);
    h.app().requestRedraw();
    h.step();
    EXPECT_EQ(h.app().lastFrameStats().blits, 6);
    EXPECT_EQ(h.app().lastFrameStats().drawCalls, 0);
}

TEST_F(RenderTest, StageIsScaledIntoTheViewport) {
    // Design 360 wide on a 180-pixel surface: everything at half size.
    Harness small(Harness::Options{180, 320, 360});
    ASSERT_TRUE(small.ok());
    EXPECT_DOUBLE_EQ(small.stage().stageHeight(), 640);
    auto q = std::make_shared<Quad>(100, 100, 0xff0000);
    q->setPosition(100, 100);
    small.stage().addChild(q);
    small.step();
    EXPECT_EQ(rgb(small.pixel(75, 75)), 0xff0000u);
    EXPECT_EQ(rgb(small.pixel(45, 45)), 0x000000u);
    EXPECT_EQ(rgb(small.pixel(105, 105)), 0x000000u);
    EXPECT_EQ(rgb(small.pixelAtStage(150, 150)), 0xff0000u);
}

TEST_F(RenderTest, BlendModesCombineWithWhatIsBelow) {
    h.stage().setColor(0x404040);
    auto add = std::make_shared<Quad>(20, 20, 0x202020);
    add->setBlendMode(BlendMode::Add);
    add->setPosition(0, 0);
    auto mul = std::make_shared<Image>(Texture::solid(20, 20, 0x808080ff));
    mul->setBlendMode(BlendMode::Multiply);
    mul->setPosition(30, 0);
    auto screen = std::make_shared<Quad>(20, 20, 0x808080);
    screen->setBlendMode(BlendMode::Screen);
    screen->setPosition(60, 0);
    h.stage().addChild(add);
    h.stage().addChild(mul);
    h.stage().addChild(screen);
    h.step();
    auto red = [&](int x, int y) { return double(h.pixel(x, y) >> 24); };
    EXPECT_NEAR(red(10, 10), 0x60, 2);                 // 0x40 + 0x20
    EXPECT_NEAR(red(40, 10), 0x40 * 0x80 / 255.0, 2);  // 0x40 x 0.5
    EXPECT_GT(red(70, 10), 0x80);                      // lighter than either
}

TEST_F(RenderTest, RenderTextureKeepsStraightAlphaAndDrawsLikeAnImage) {
    auto rt = RenderTexture::create(20, 20);
    auto half = std::make_shared<Quad>(10, 20, 0xff0000);
    half->setAlpha(0.5);
    rt->draw(*half);
    auto full = std::make_shared<Quad>(5, 5, 0x00ff00);
    full->setPosition(15, 0);
    rt->draw(*full);
    // Half-transparent red stays pure red with half alpha; untouched pixels stay clear.
    std::uint32_t p = rt->page()->pixelRGBA(2, 10);
    EXPECT_EQ(p >> 8, 0xff0000u);
    EXPECT_NEAR(double(p & 0xff), 128, 1);
    EXPECT_EQ(rt->page()->pixelRGBA(12, 10), 0u);
    EXPECT_EQ(rt->page()->pixelRGBA(17, 2), 0x00ff00ffu);

    auto img = std::make_shared<Image>(rt);
    h.stage().addChild(img);
    h.step();
    EXPECT_EQ(rgb(h.pixel(17, 2)), 0x00ff00u);
    EXPECT_NEAR(double(h.pixel(2, 10) >> 24), 128, 2);

    rt->clear();
    EXPECT_EQ(rt->page()->pixelRGBA(17, 2), 0u);
    h.step();
    EXPECT_EQ(rgb(h.pixel(17, 2)), 0u);
}

TEST_F(RenderTest, BigMirroredImagesOneAfterAnotherAreAllDrawn) {
    // Each mirror of a big region is copied upright for the software path; two such copies
    // overflow the copy budget, and the first must still be drawn after the second is made.
    auto big = Texture::solid(2100, 2100, 0xff0000ff);
    auto left = std::make_shared<Image>(big);
    left->setScaleX(-0.02);  // 42 x 42, mirrored sideways
    left->setScaleY(0.02);
    left->setPosition(60, 20);
    auto right = std::make_shared<Image>(big);
    right->setScaleX(0.02);
    right->setScaleY(-0.02);  // mirrored upside down
    right->setPosition(100, 62);
    h.stage().addChild(left);
    h.stage().addChild(right);
    h.step();
    EXPECT_EQ(rgb(h.pixel(40, 40)), 0xff0000u);
    EXPECT_EQ(rgb(h.pixel(120, 40)), 0xff0000u);
}

TEST_F(RenderTest, NeighboursAtFractionalPlacesLeaveNoPixelBetweenThem) {
    // A scaled row and column of tiles, as a board drawn below its size: every edge between two
    // tiles lies somewhere inside a pixel.
    h.stage().setColor(0x000000);
    auto board = std::make_shared<Sprite>();
    board->setPosition(3.5, 2.25);
    board->setScale(0.979);
    auto tex = Texture::solid(40, 40, WHITE);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 7; ++j) {
            auto tile = std::make_shared<Image>(tex);
            tile->setPosition(j * 24.4, i * 40.0);
            tile->setScaleX(0.61);
            board->addChild(tile);
        }
    h.stage().addChild(board);
    h.step();
    const auto frame = h.frame();
    // The tiles span x 3.5..170.7 and y 2.25..158.9: every pixel wholly inside is white.
    for (int x = 4; x < 170; ++x) EXPECT_EQ(rgb(frame.at(x, 60)), 0xffffffu) << "x " << x;
    for (int y = 3; y < 158; ++y) EXPECT_EQ(rgb(frame.at(60, y)), 0xffffffu) << "y " << y;
}
