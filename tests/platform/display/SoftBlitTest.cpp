// The renderer's own blits of upright pictures give the pixels SDL's blitter gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/display/SoftBlit.h"

using namespace plat;

namespace {

SDL_Surface* noise(int w, int h, Uint32 format, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 v = rng();
            // Plenty of the two special alphas, and every one in between.
            const Uint32 a = (x % 5 == 0) ? 0 : (x % 5 == 1) ? 255 : (v >> 24);
            row[x] = (v & 0x00ffffffu) | (a << 24);
        }
    }
    return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, std::size_t(a->w) * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST(SoftBlitTest, BlendsAndCopiesExactlyAsSDLDoesIncludingClips) {
    struct Case {
        Uint32 format;
        SDL_Rect source, dest;
        bool clip, blend;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGBA32, {0, 0, 37, 23}, {5, 7, 37, 23}, false, true},
        {SDL_PIXELFORMAT_ARGB8888, {3, 2, 30, 19}, {-4, 40, 30, 19}, false, true},  // off the left edge
        {SDL_PIXELFORMAT_RGBA32, {1, 1, 40, 30}, {20, 10, 40, 30}, true, true},     // cut by a clip
        {SDL_PIXELFORMAT_RGBA32, {0, 0, 33, 21}, {50, 45, 33, 21}, true, false},    // copied, past the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        SDL_Surface* src = noise(48, 40, c.format, 1);
        SDL_Surface* ours = noise(64, 56, c.format, 2);
        SDL_Surface* theirs = noise(64, 56, c.format, 2);
        const SDL_Rect clip{12, 14, 30, 40};
        SDL_SetSurfaceBlendMode(src, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetClipRect(theirs, c.clip ? &clip : nullptr);
        SDL_Rect source = c.source, dest = c.dest;
        ASSERT_EQ(SDL_BlitSurface(src, &source, theirs, &dest), 0);
        SoftBlit::blit(src, c.source, ours, c.dest, c.clip ? &clip : nullptr, c.blend);
        EXPECT_TRUE(samePixels(ours, theirs));
        SDL_FreeSurface(src);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
}

TEST(SoftBlitTest, FadedPicturesBlendExactlyAsSDLModulatesThem) {
    for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888)})
        for (Uint8 alpha : {Uint8(0), Uint8(1), Uint8(77), Uint8(128), Uint8(254)}) {
            SCOPED_TRACE(::testing::Message() << SDL_GetPixelFormatName(format) << " alpha " << int(alpha));
            SDL_Surface* src = noise(41, 17, format, 3);
            SDL_Surface* ours = noise(50, 30, format, 4);
            SDL_Surface* theirs = noise(50, 30, format, 4);
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(src, alpha);
            SDL_Rect source{0, 0, 41, 17}, dest{3, 6, 41, 17};
            ASSERT_EQ(SDL_BlitSurface(src, &source, theirs, &dest), 0);
            SoftBlit::blit(src, SDL_Rect{0, 0, 41, 17}, ours, SDL_Rect{3, 6, 41, 17}, nullptr, true, alpha);
            EXPECT_TRUE(samePixels(ours, theirs));
            SDL_FreeSurface(src);
            SDL_FreeSurface(ours);
            SDL_FreeSurface(theirs);
        }
}

TEST(SoftBlitTest, OnlyPagesOfTheTargetsChannelOrderWithAlphaOnTop) {
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* xrgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* bgra = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA8888);
    EXPECT_TRUE(SoftBlit::suits(argb, xrgb));
    EXPECT_TRUE(SoftBlit::suits(rgba, rgba));
    EXPECT_FALSE(SoftBlit::suits(rgba, xrgb));  // channels swapped
    EXPECT_FALSE(SoftBlit::suits(bgra, bgra));  // alpha in the first byte
    EXPECT_FALSE(SoftBlit::suits(xrgb, argb));  // no alpha to blend by
    for (SDL_Surface* s : {argb, xrgb, rgba, bgra}) SDL_FreeSurface(s);
}
