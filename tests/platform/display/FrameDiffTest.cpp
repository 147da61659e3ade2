// Which output rectangles two frames' quads differ in.
#include <gtest/gtest.h>

#include "platform/display/FrameDiff.h"

using namespace plat;

namespace {
const SDL_Rect kOutput{0, 0, 400, 400};

// A quad at (x, y, w, h) drawn from texel (u, v) of a 256 x 256 page, `scale` texels per pixel.
DrawRecord quad(int x, int y, int w, int h, std::uintptr_t page = 1, double scale = 1, int u = 0, int v = 0) {
    DrawRecord d;
    d.key.page = reinterpret_cast<TexturePage*>(page);
    d.key.version = page;
    const float xs[4] = {float(x), float(x + w), float(x + w), float(x)};
    const float ys[4] = {float(y), float(y), float(y + h), float(y + h)};
    for (int i = 0; i < 4; ++i) {
        d.key.v[i].position = {xs[i], ys[i]};
        d.key.v[i].color = {255, 255, 255, 255};
        const double tu = u + (xs[i] - x) * scale, tv = v + (ys[i] - y) * scale;
        d.key.v[i].tex_coord = {float((tu + 0.01) / 256), float((tv + 0.01) / 256)};
    }
    d.measure(256, 256, false, kOutput);
    return d;
}

bool covers(const FrameDiff::Result& r, const SDL_Rect& area) {
    for (const SDL_Rect& c : r.rects)
        if (area.x >= c.x && area.y >= c.y && area.x + area.w <= c.x + c.w && area.y + area.h <= c.y + c.h)
            return true;
    return false;
}

long long areaOf(const FrameDiff::Result& r) {
    long long a = 0;
    for (const SDL_Rect& c : r.rects) a += static_cast<long long>(c.w) * c.h;
    return a;
}
}  // namespace

TEST(FrameDiffTest, OneTexelPerPixelOnWholePixelsIsExactAnythingElseIsNot) {
    EXPECT_TRUE(quad(10, 10, 20, 20).exact);
    EXPECT_FALSE(quad(10, 10, 20, 20, 1, 0.5).exact);  // stretched
    DrawRecord off = quad(10, 10, 20, 20);
    for (auto& v : off.key.v) v.position.x += 0.5f;
    off.measure(256, 256, false, kOutput);
    EXPECT_TRUE(off.exact);      // off the pixel grid, still one texel per pixel
    EXPECT_EQ(off.bounds.x, 10);  // where SDL puts it: truncated
    DrawRecord shaded = quad(10, 10, 20, 20);
    shaded.key.v[2].color = {0, 0, 0, 255};
    shaded.measure(256, 256, false, kOutput);
    EXPECT_FALSE(shaded.exact);  // two triangles
    EXPECT_EQ(shaded.bounds.x, 9);  // a pixel of margin around what is not exact
    // Clipped and cut to the output.
    DrawRecord clipped = quad(380, 10, 50, 50);
    clipped.key.clipped = 1;
    clipped.key.clip = {0, 20, 400, 10};
    clipped.measure(256, 256, false, kOutput);
    const SDL_Rect inside{380, 20, 20, 10};
    EXPECT_TRUE(SDL_RectEquals(&clipped.bounds, &inside));
}

TEST(FrameDiffTest, TheSameQuadsInTheSameOrderDrawNothing) {
    std::vector<DrawRecord> a{quad(0, 0, 400, 400, 1), quad(10, 10, 20, 20, 2), quad(50, 50, 5, 5, 3)};
    FrameDiff::Result r = FrameDiff::compare(a, a, kOutput);
    EXPECT_FALSE(r.full);
    EXPECT_TRUE(r.rects.empty());
}

TEST(FrameDiffTest, ChangedAddedRemovedAndReorderedQuadsMarkTheirPlaces) {
    const DrawRecord back = quad(0, 0, 400, 400, 1);
    const DrawRecord a = quad(10, 10, 20, 20, 2), b = quad(20, 20, 20, 20, 3);
    struct Case {
        const char* what;
        std::vector<DrawRecord> before, after;
        std::vector<SDL_Rect> marked;
    };
    const DrawRecord moved = quad(200, 200, 20, 20, 2);
    DrawRecord newer = a;
    newer.key.version = 99;  // same place, the page's pixels changed
    const std::vector<Case> cases{
        {"moved", {back, a}, {back, moved}, {{10, 10, 20, 20}, {200, 200, 20, 20}}},
        {"pixels changed", {back, a}, {back, newer}, {{10, 10, 20, 20}}},
        {"added", {back}, {back, b}, {{20, 20, 20, 20}}},
        {"removed", {back, a, b}, {back, b}, {{10, 10, 20, 20}}},
        {"drawn in the other order", {back, a, b}, {back, b, a}, {{20, 20, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDiff::Result r = FrameDiff::compare(c.before, c.after, kOutput);
        EXPECT_FALSE(r.full);
        for (const SDL_Rect& m : c.marked) EXPECT_TRUE(covers(r, m)) << m.x << "," << m.y;
        EXPECT_LT(areaOf(r), 2000);  // not the whole background
    }
}

TEST(FrameDiffTest, AQuadThatIsNotExactIsDrawnWholeOrNotAtAll) {
    // A stretched picture under a small change: the change takes the whole picture in, and so
    // in turn does another stretched one that reaches into it.
    const DrawRecord back = quad(0, 0, 400, 400, 1);
    const DrawRecord stretched = quad(100, 100, 60, 60, 2, 0.5), far = quad(300, 300, 40, 40, 4, 0.5);
    const DrawRecord chained = quad(150, 150, 30, 30, 5, 2);
    std::vector<DrawRecord> before{back, stretched, chained, far, quad(105, 105, 4, 4, 3)};
    std::vector<DrawRecord> after{back, stretched, chained, far, quad(106, 105, 4, 4, 3)};
    FrameDiff::Result r = FrameDiff::compare(before, after, kOutput);
    EXPECT_FALSE(r.full);
    EXPECT_TRUE(covers(r, stretched.bounds));
    EXPECT_TRUE(covers(r, chained.bounds));
    EXPECT_FALSE(covers(r, far.bounds));
}

TEST(FrameDiffTest, ManyScatteredChangesStayFewRectanglesAndMostOfTheOutputIsAFullFrame) {
    std::vector<DrawRecord> before, after;
    for (int i = 0; i < 40; ++i) {
        before.push_back(quad((i % 8) * 50, (i / 8) * 50, 6, 6, 10 + i));
        after.push_back(quad((i % 8) * 50 + 2, (i / 8) * 50, 6, 6, 10 + i));
    }
    FrameDiff::Result r = FrameDiff::compare(before, after, kOutput);
    EXPECT_LE(r.rects.size(), std::size_t(FrameDiff::kMaxRects));
    for (const DrawRecord& d : after) EXPECT_TRUE(covers(r, d.bounds));

    std::vector<DrawRecord> big{quad(0, 0, 400, 300, 1)}, other{quad(0, 0, 400, 300, 2)};
    FrameDiff::Result all = FrameDiff::compare(big, other, kOutput);
    EXPECT_TRUE(all.full);
    ASSERT_EQ(all.rects.size(), 1u);
    EXPECT_TRUE(SDL_RectEquals(&all.rects[0], &kOutput));
}
