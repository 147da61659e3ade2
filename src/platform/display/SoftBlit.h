#pragma once

#include <SDL.h>

namespace plat {

// Unscaled blits between 32-bit surfaces of one channel order (alpha in the fourth byte), done
// several pixels at a time: what SDL's software renderer does with an upright picture one pixel
// at a time, with its arithmetic, so the pixels are the same. `blend` false copies.
class SoftBlit {
  public:
    // Whether the pair can go through blit().
    static bool suits(const SDL_Surface* src, const SDL_Surface* dst);
    // Copies `source` of `src` onto `dest` of `dst` (same size), cut to `clip` (none: the whole
    // of `dst`) the way SDL_BlitSurface cuts it.
    // `alpha` below 255 fades a blended picture as SDL's modulating blitter does.
    static void blit(const SDL_Surface* src, const SDL_Rect& source, SDL_Surface* dst, const SDL_Rect& dest,
                     const SDL_Rect* clip, bool blend, Uint8 alpha = 255);
    // One row: blended as SDL's per-pixel alpha blitter does (a transparent pixel leaves the
    // destination, an opaque one replaces it).
    static void blendRow(const Uint32* src, Uint32* dst, int count);
    // One row faded by `alpha`, with the modulating blitter's arithmetic (each step divided by
    // 255, colours multiplied by their alpha, then laid over the destination).
    static void fadeRow(const Uint32* src, Uint32* dst, int count, Uint8 alpha);
};

}  // namespace plat
