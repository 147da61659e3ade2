#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat {

class TexturePage;

// What SDL's software renderer makes of an upright quad of one colour (vertices top-left, top-
// right, bottom-right, bottom-left): it blits the texels `source` (from the texture coordinates,
// truncated) onto the pixels `dest` (the positions, truncated); scaled when the sizes differ.
struct SoftwareBlit {
    SDL_Rect source, dest;
    bool scaled() const { return source.w != dest.w || source.h != dest.h; }
};
SoftwareBlit softwareBlitOf(const SDL_Vertex* v, int pageW, int pageH);
// The smallest upright box around a quad's four output positions.
SDL_FRect boundsOfQuad(const SDL_Vertex* v);
// Whether SDL's software renderer draws the quad as one rectangle (else as two triangles).
bool drawnAsRectangle(const SDL_Vertex* v);

// One quad as the renderer sends it: where its pixels come from, how they blend, the clip and
// the four output vertices. Two equal records draw the same pixels in the same place.
struct DrawRecord {
    struct Key {
        TexturePage* page = nullptr;
        std::uint64_t version = 0;  // the page's pixels at the time
        int blend = 0;
        int clipped = 0;
        SDL_Rect clip{0, 0, 0, 0};
        SDL_Vertex v[4]{};
        bool operator==(const Key& o) const;
    };
    Key key;
    SDL_Rect bounds{0, 0, 0, 0};  // output pixels it may touch (clip applied)
    // Whether drawing it under a smaller clip leaves the pixels inside that clip as a full
    // drawing would: flat quads of one colour, and textured ones blitted one texel to a pixel
    // on whole pixels. Scaled or turned ones are drawn whole or not at all.
    bool exact = false;

    // Fills bounds and exact from the key; `pageW`/`pageH` are the page's size in texels, `flat`
    // says the texture is one white texel.
    void measure(int pageW, int pageH, bool flat, const SDL_Rect& output);
};

// The output rectangles where two frames' records may give different pixels: the bounds of
// records only one frame draws (old and new places of what moved or changed), and of those
// drawn in another order. Rectangles are merged while few; a quad that is not exact and
// reaches into a rectangle widens it to take the quad whole. `full` is set when most of the
// output is to be drawn anyway.
class FrameDiff {
  public:
    struct Result {
        bool full = false;
        std::vector<SDL_Rect> rects;
    };
    static constexpr int kMaxRects = 12;

    static Result compare(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& after,
                          const SDL_Rect& output);

  private:
    static void add(std::vector<SDL_Rect>& rects, const SDL_Rect& r);
    static void mergeOverlapping(std::vector<SDL_Rect>& rects);
    static bool widenForInexact(std::vector<SDL_Rect>& rects, const std::vector<DrawRecord>& records);
};

}  // namespace plat
