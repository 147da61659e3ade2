#include "platform/display/FrameDiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace plat {

namespace {
static_assert(sizeof(DrawRecord::Key) == 120, "keys compare as bytes: no padding");

std::size_t hashOf(const DrawRecord::Key& k) {
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&k), sizeof k));
}

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Rectangles this close are drawn as one: fewer passes over the records.
bool near(const SDL_Rect& a, const SDL_Rect& b) {
    constexpr int kSlack = 8;
    return a.x - kSlack < b.x + b.w && b.x - kSlack < a.x + a.w && a.y - kSlack < b.y + b.h &&
           b.y - kSlack < a.y + a.h;
}
}  // namespace

bool DrawRecord::Key::operator==(const Key& o) const {
    return std::memcmp(this, &o, sizeof *this) == 0;
}

SoftwareBlit softwareBlitOf(const SDL_Vertex* v, int pageW, int pageH) {
    SoftwareBlit b;
    const float tw = float(pageW), th = float(pageH);
    b.source.x = static_cast<int>(v[0].tex_coord.x * tw);
    b.source.y = static_cast<int>(v[0].tex_coord.y * th);
    b.source.w = static_cast<int>(v[2].tex_coord.x * tw - float(b.source.x));
    b.source.h = static_cast<int>(v[2].tex_coord.y * th - float(b.source.y));
    b.dest.x = static_cast<int>(v[0].position.x);
    b.dest.y = static_cast<int>(v[0].position.y);
    b.dest.w = static_cast<int>(v[2].position.x - v[0].position.x);
    b.dest.h = static_cast<int>(v[2].position.y - v[0].position.y);
    return b;
}

SDL_FRect boundsOfQuad(const SDL_Vertex* v) {
    float l = v[0].position.x, r = l, t = v[0].position.y, b = t;
    for (int i = 1; i < 4; ++i) {
        l = std::min(l, v[i].position.x);
        r = std::max(r, v[i].position.x);
        t = std::min(t, v[i].position.y);
        b = std::max(b, v[i].position.y);
    }
    return {l, t, r - l, b - t};
}

bool drawnAsRectangle(const SDL_Vertex* v) {
    const bool upright = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                         v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
                         v[0].position.x < v[1].position.x && v[0].position.y < v[3].position.y;
    return upright && std::memcmp(&v[0].color, &v[1].color, sizeof v[0].color) == 0 &&
           std::memcmp(&v[0].color, &v[2].color, sizeof v[0].color) == 0 &&
           std::memcmp(&v[0].color, &v[3].color, sizeof v[0].color) == 0;
}

void DrawRecord::measure(int pageW, int pageH, bool flat, const SDL_Rect& output) {
    const SDL_Vertex* v = key.v;
    SDL_Rect area;
    exact = drawnAsRectangle(v);
    if (exact) {
        // Blitted texel for pixel (or one texel spread, for flat quads): a clip cuts it exactly.
        // Off the pixel grid too: SDL truncates the positions, and so does this.
        const SoftwareBlit b = softwareBlitOf(v, pageW, pageH);
        exact = flat || !b.scaled();
        area = b.dest;
    }
    if (!exact) {
        // Anything else may touch the pixel past its edge.
        const SDL_FRect box = boundsOfQuad(v);
        const int x0 = static_cast<int>(std::floor(box.x)) - 1, y0 = static_cast<int>(std::floor(box.y)) - 1;
        const int x1 = static_cast<int>(std::ceil(box.x + box.w)) + 1;
        const int y1 = static_cast<int>(std::ceil(box.y + box.h)) + 1;
        area = {x0, y0, x1 - x0, y1 - y0};
    }
    SDL_Rect cut{0, 0, 0, 0};
    if (!SDL_IntersectRect(&area, &output, &cut)) cut = {0, 0, 0, 0};
    if (key.clipped && !SDL_IntersectRect(&cut, &key.clip, &bounds)) bounds = {0, 0, 0, 0};
    if (!key.clipped) bounds = cut;
}

void FrameDiff::mergeOverlapping(std::vector<SDL_Rect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (near(rects[i], rects[j])) {
                    rects[i] = unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    if (rects.size() > kMaxRects) {
        SDL_Rect all = rects.front();
        for (const SDL_Rect& r : rects) all = unite(all, r);
        rects.assign(1, all);
    }
}

void FrameDiff::add(std::vector<SDL_Rect>& rects, const SDL_Rect& r) {
    if (isEmpty(r)) return;
    for (SDL_Rect& have : rects)
        if (contains(have, r)) return;
    rects.push_back(r);
    if (rects.size() > kMaxRects) mergeOverlapping(rects);
}

bool FrameDiff::widenForInexact(std::vector<SDL_Rect>& rects, const std::vector<DrawRecord>& records) {
    bool widened = false;
    for (const DrawRecord& d : records) {
        if (d.exact || isEmpty(d.bounds)) continue;
        for (SDL_Rect& r : rects)
            if (SDL_HasIntersection(&r, &d.bounds) && !contains(r, d.bounds)) {
                r = unite(r, d.bounds);
                widened = true;
            }
    }
    return widened;
}

FrameDiff::Result FrameDiff::compare(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& after,
                                     const SDL_Rect& output) {
    Result result;
    if (before.size() == after.size() &&
        std::equal(before.begin(), before.end(), after.begin(),
                   [](const DrawRecord& a, const DrawRecord& b) { return a.key == b.key; }))
        return result;

    // Records of the last frame by content, each matched at most once.
    std::unordered_map<std::size_t, std::vector<std::size_t>> byKey;
    byKey.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) byKey[hashOf(before[i].key)].push_back(i);
    std::vector<bool> matched(before.size(), false);
    std::vector<SDL_Rect>& rects = result.rects;
    std::size_t latest = 0;  // the highest old place matched so far
    bool any = false;
    for (const DrawRecord& d : after) {
        std::size_t found = before.size();
        if (auto it = byKey.find(hashOf(d.key)); it != byKey.end())
            for (std::size_t i : it->second)
                if (!matched[i] && before[i].key == d.key) {
                    found = i;
                    break;
                }
        if (found == before.size()) {
            add(rects, d.bounds);  // new, or changed: its new place
            continue;
        }
        matched[found] = true;
        // Drawn before something it used to follow: where they overlap the order differs.
        if (any && found < latest)
            add(rects, d.bounds);
        else
            latest = found, any = true;
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!matched[i]) add(rects, before[i].bounds);  // gone, or changed: its old place

    mergeOverlapping(rects);
    while (widenForInexact(rects, after)) mergeOverlapping(rects);
    long long area = 0;
    for (const SDL_Rect& r : rects) area += static_cast<long long>(r.w) * r.h;
    if (area * 10 > static_cast<long long>(output.w) * output.h * 6) {
        result.full = true;
        rects.assign(1, output);
    }
    return result;
}

}  // namespace plat
