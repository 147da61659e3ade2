// Pieces at quarter turns and mirrored, as the boards draw them: exact pixels, and as few render
// calls as upright ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/TurnedAtlas.h"
#include "platform/testing/Harness.h"

using namespace plat;
using plat::testing::Harness;

namespace {
constexpr std::uint32_t RED = 0xff0000ff, GREEN = 0x00ff00ff, BLUE = 0x0000ffff, WHITE = 0xffffffff;

// A page with two 20 x 20 pictures side by side, each of four quarters (top-left red, top-right
// green, bottom-right blue, bottom-left white); the second is half transparent.
std::shared_ptr<TexturePage> quarters() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0);
    auto fill = [&](int x, int y, std::uint32_t c, std::uint8_t a) {
        SDL_Rect r{x, y, 10, 10};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c >> 24, (c >> 16) & 0xff, (c >> 8) & 0xff, a));
    };
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t a = i == 0 ? 255 : 128;
        fill(i * 20, 0, RED, a);
        fill(i * 20 + 10, 0, GREEN, a);
        fill(i * 20 + 10, 10, BLUE, a);
        fill(i * 20, 10, WHITE, a);
    }
    return std::make_shared<TexturePage>(s, "quarters");
}

// Channels within the rounding of SDL's blending (a faint colour over the same colour).
::testing::AssertionResult sameColour(std::uint32_t got, std::uint32_t want) {
    for (int shift : {24, 16, 8}) {
        const int g = (got >> shift) & 0xff, w = (want >> shift) & 0xff;
        if (std::abs(g - w) > 3)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
    }
    return ::testing::AssertionSuccess();
}

struct Orientation {
    double turns;  // quarter turns clockwise
    bool mirror;   // scaleX -1 before turning
    // The colours seen at the top-left, top-right, bottom-right, bottom-left of the drawn piece.
    std::uint32_t tl, tr, br, bl;
};

const Orientation kOrientations[] = {
    {0, false, RED, GREEN, BLUE, WHITE},  {1, false, WHITE, RED, GREEN, BLUE},
    {2, false, BLUE, WHITE, RED, GREEN},  {3, false, GREEN, BLUE, WHITE, RED},
    {0, true, GREEN, RED, WHITE, BLUE},   {1, true, BLUE, GREEN, RED, WHITE},
    {2, true, WHITE, BLUE, GREEN, RED},   {3, true, RED, WHITE, BLUE, GREEN},
};
}  // namespace

TEST(TurnedDrawTest, EveryQuarterTurnAndMirrorIsExactAndTheBoardGoesOutInFewCalls) {
    Harness h(Harness::Options{200, 100, 200});
    ASSERT_TRUE(h.ok());
    h.stage().setColor(0x000000);
    auto page = quarters();
    auto opaque = std::make_shared<Texture>(page, Rectangle{0, 0, 20, 20});
    auto faint = std::make_shared<Texture>(page, Rectangle{20, 0, 20, 20});
    auto board = h.stage().addChild(std::make_shared<Sprite>());
    int i = 0;
    for (const Orientation& o : kOrientations) {
        // A piece is a base and a faint layer over it, turned together, like the boards' tiles.
        auto piece = std::make_shared<Sprite>();
        piece->setPosition(20 + i * 22, 20);
        piece->setRotation(o.turns * std::numbers::pi / 2);
        piece->setScaleX(o.mirror ? -1 : 1);
        for (auto& t : {opaque, faint}) {
            auto img = std::make_shared<Image>(t);
            img->setPivot(10, 10);
            piece->addChild(img);
        }
        board->addChild(piece);
        ++i;
    }
    h.step();
    auto f = h.frame();
    // The faint copy of the same colour over the base leaves the base's colour.
    i = 0;
    for (const Orientation& o : kOrientations) {
        const int x = 10 + i * 22, y = 10;
        SCOPED_TRACE(::testing::Message() << "turns " << o.turns << (o.mirror ? " mirrored" : ""));
        EXPECT_TRUE(sameColour(f.at(x + 2, y + 2), o.tl));
        EXPECT_TRUE(sameColour(f.at(x + 17, y + 2), o.tr));
        EXPECT_TRUE(sameColour(f.at(x + 17, y + 17), o.br));
        EXPECT_TRUE(sameColour(f.at(x + 2, y + 17), o.bl));
        // Exactly 20 pixels wide and high: nothing beside it.
        EXPECT_EQ(f.at(x - 1, y + 5) >> 8, 0u);
        EXPECT_EQ(f.at(x + 20, y + 5) >> 8, 0u);
        EXPECT_EQ(f.at(x + 5, y + 20) >> 8, 0u);
        ++i;
    }
    // Sixteen quads of one page, turned or not, in one or two calls, not one per piece.
    EXPECT_EQ(h.app().lastFrameStats().quads, 16);
    EXPECT_LE(h.app().lastFrameStats().drawCalls, 2);
    ASSERT_TRUE(h.capturePNG((std::filesystem::path(QM_APP_DIR).parent_path() / "turned-pieces.png").string()));
}

TEST(TurnedDrawTest, TurnedPagesStayWithinTheirBudgetAndRefillWhenFull) {
    Harness h(Harness::Options{64, 64, 64});  // a software renderer for the pages' textures
    TurnedAtlas atlas(std::size_t(TurnedAtlas::kPageSize) * TurnedAtlas::kPageSize * 4);  // one page
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 600, 600, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 1, 2, 3, 255));
    TexturePage source(s, "big");
    int flushes = 0;
    // Four 600 x 600 regions cannot share a 1024 page: each new one empties it.
    for (int turn = 1; turn <= 4; ++turn) {
        auto r = atlas.find(source, {0, 0, 600, 600}, turn, [&] { ++flushes; });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->source.width, 600);
        EXPECT_EQ(r->page->pixelRGBA(int(r->source.x) + 5, int(r->source.y) + 5), 0x010203ffu);
        atlas.nextFrame();
    }
    EXPECT_EQ(atlas.bytes(), atlas.budget());
    EXPECT_EQ(flushes, 3);
    EXPECT_EQ(atlas.regionCount(), 1u);
    // Too big for a page: the renderer draws it another way.
    SDL_Surface* huge = SDL_CreateRGBSurfaceWithFormat(0, 1100, 8, 32, SDL_PIXELFORMAT_RGBA32);
    TexturePage wide(huge, "wide");
    EXPECT_FALSE(atlas.find(wide, {0, 0, 1100, 8}, 2, {}));
}
