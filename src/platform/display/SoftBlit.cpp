/*
 * Copies or blends rectangles of 32-bit pixels between SDL surfaces in plain memory, without going
 * through SDL's own blitter. The blit cuts the rectangle to the destination and clip, then hands
 * each row to a plain copy, an alpha blend or a blend with an extra fade. With SSE2 the two
 * blending rows take four pixels at a time and leave the remainder to one-pixel functions, which
 * must round identically or the last columns would differ. The pixel layout is tested by a
 * separate check that the blit doesn't repeat, so callers have to ask first.
 */
#include "platform/display/SoftBlit.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// One pixel as SDL's alpha blitter works it out: each colour channel takes (s * a >> 8) plus
// (d * (255 - a) >> 8), the alpha channel (s * 255 >> 8) plus (d * (255 - a) >> 8).
inline Uint32 blendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    // Needed for exact copies: the formula below would turn an opaque 255 into 255 * 255 >> 8 =
    // 254.
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        const Uint32 m = shift == 24 ? 255 : a;
        Uint32 c = ((sc * m) >> 8) + ((dc * (255 - a)) >> 8);
        if (c > 255) c = 255;
        out |= c << shift;
    }
    return out;
}

// Blends with the source alpha first scaled by m, dividing by 255 where blendPixel shifts by 8.
// With source alpha 200 and m 128, sa is 100; a channel of 200 over 100 gives 78 + 60 = 138. The
// two rounded-down parts can't exceed 255 together, so nothing carries into the next channel.
inline Uint32 fadePixel(Uint32 s, Uint32 d, Uint32 m) {
    Uint32 sa = ((s >> 24) * m) / 255;
    Uint32 sc[3], dc[3];
    for (int c = 0; c < 3; ++c) {
        sc[c] = (s >> (8 * c)) & 0xff;
        dc[c] = (d >> (8 * c)) & 0xff;
        if (sa < 255) sc[c] = (sc[c] * sa) / 255;
    }
    const Uint32 da = d >> 24;
    Uint32 out = (sa + ((255 - sa) * da) / 255) << 24;
    for (int c = 0; c < 3; ++c) out |= (sc[c] + ((255 - sa) * dc[c]) / 255) << (8 * c);
    return out;
}

#if defined(__SSE2__)
// x / 255, rounded down, for each 16-bit x.
inline __m128i div255(__m128i x) {
    // Multiplies by 0x8081 and shifts right by 23 in all, 16 of them by keeping the high half:
    // 25600 gives 12850, then 100. The multiply has to be the unsigned one, as both 0x8081 and
    // products up to 65025 exceed a signed short.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}
#endif

}  // namespace

void SoftBlit::fadeRow(const Uint32* src, Uint32* dst, int count, Uint8 alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi16(alpha);
    const __m128i full = _mm_set1_epi16(255);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        auto half = [&](__m128i sp, __m128i dp) {
            // Alpha of each pixel, in all four of its lanes.
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sp, 0xff), 0xff);
            // 255 * 255 = 65025 still fits an unsigned 16-bit lane, so the low half of the product
            // is all of it.
            a = div255(_mm_mullo_epi16(a, m));
            // Colours times alpha where it is under 255; the alpha lane keeps the alpha.
            const __m128i opaque = _mm_cmpeq_epi16(a, full);
            __m128i c = div255(_mm_mullo_epi16(sp, a));
            c = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, c));
            const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
            c = _mm_or_si128(_mm_and_si128(alphaLane, a), _mm_andnot_si128(alphaLane, c));
            const __m128i rest = div255(_mm_mullo_epi16(_mm_sub_epi16(full, a), dp));
            return _mm_add_epi16(c, rest);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) dst[i] = fadePixel(src[i], dst[i], alpha);
}

bool SoftBlit::suits(const SDL_Surface* src, const SDL_Surface* dst) {
    // The null tests come first because the formats are read next. The destination's alpha mask
    // isn't compared, so a destination without alpha passes too, and its top byte is written like
    // the others.
    if (!src || !dst || src->format->BytesPerPixel != 4 || dst->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat &s = *src->format, &d = *dst->format;
    return s.Rmask == d.Rmask && s.Gmask == d.Gmask && s.Bmask == d.Bmask && s.Amask == 0xff000000u;
}

void SoftBlit::blendRow(const Uint32* src, Uint32* dst, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i invert = _mm_set1_epi16(255);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i isZero = _mm_cmpeq_epi32(a, zero), isFull = _mm_cmpeq_epi32(a, full);
        // Four transparent pixels leave the destination as it is, without even reading it.
        if (_mm_movemask_epi8(isZero) == 0xffff) continue;
        if (_mm_movemask_epi8(isFull) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i aw = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both halves of each pixel
        const __m128i aLo = _mm_unpacklo_epi32(aw, aw), aHi = _mm_unpackhi_epi32(aw, aw);
        auto half = [&](__m128i sp, __m128i dp, __m128i am) {
            // The OR makes the alpha lane's factor 255 while colour lanes keep a, as m does in
            // blendPixel; the XOR on the next line turns a into 255 - a.
            const __m128i sm = _mm_srli_epi16(_mm_mullo_epi16(sp, _mm_or_si128(am, alphaLane)), 8);
            const __m128i dm = _mm_srli_epi16(_mm_mullo_epi16(dp, _mm_xor_si128(am, invert)), 8);
            return _mm_add_epi16(sm, dm);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
        __m128i out = _mm_packus_epi16(lo, hi);
        // Mixed groups need the exact cases put back per pixel: at alpha 0 the shift would darken
        // a destination value of 100 to 99, and at 255 it would lose one from the source.
        out = _mm_or_si128(_mm_and_si128(isZero, d), _mm_andnot_si128(isZero, out));
        out = _mm_or_si128(_mm_and_si128(isFull, s), _mm_andnot_si128(isFull, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < count; ++i) dst[i] = blendPixel(src[i], dst[i]);
}

void SoftBlit::blit(const SDL_Surface* src, const SDL_Rect& source, SDL_Surface* dst, const SDL_Rect& dest,
                    const SDL_Rect* clip, bool blend, Uint8 alpha) {
    // As SDL_BlitSurface: the destination cut to the clip, the source moved along with it.
    SDL_Rect bounds{0, 0, dst->w, dst->h}, area = dest, cut;
    if (clip && !SDL_IntersectRect(&bounds, clip, &bounds)) return;
    // Only the position of dest counts; the size comes from source, so nothing is scaled.
    area.w = source.w, area.h = source.h;
    if (!SDL_IntersectRect(&area, &bounds, &cut)) return;
    // A 20-wide source at x 10 drawn at x -5 is cut to 15 pixels starting at source x 15.
    const int sx = source.x + (cut.x - area.x), sy = source.y + (cut.y - area.y);
    // A cut region reaching outside the source is dropped whole, not trimmed.
    if (sx < 0 || sy < 0 || sx + cut.w > src->w || sy + cut.h > src->h) return;
    for (int y = 0; y < cut.h; ++y) {
        // Pitch is in bytes, so the row is found through a byte pointer before sx counts in
        // pixels.
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                         std::size_t(sy + y) * src->pitch) + sx;
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + std::size_t(cut.y + y) * dst->pitch) +
                    cut.x;
        // Without blend, alpha is ignored and pixels are copied with their own alpha.
        if (blend && alpha < 255)
            fadeRow(in, out, cut.w, alpha);
        else if (blend)
            blendRow(in, out, cut.w);
        else
            std::memcpy(out, in, std::size_t(cut.w) * 4);
    }
}

}  // namespace plat
