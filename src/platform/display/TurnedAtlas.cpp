#include "platform/display/TurnedAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace plat {

std::size_t TurnedAtlas::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.version);
    for (int v : {k.x, k.y, k.w, k.h, k.turn}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

TurnedAtlas::TurnedAtlas(std::size_t budgetBytes) : _budget(budgetBytes) {}

bool TurnedAtlas::holds(const TexturePage* page) const {
    return std::any_of(_pages.begin(), _pages.end(), [&](const Page& p) { return p.page.get() == page; });
}

std::optional<TurnedAtlas::Region> TurnedAtlas::find(TexturePage& page, const Rectangle& source, int turn,
                                                     const std::function<void()>& beforeEmptying) {
    SDL_Surface* from = page.surface();
    if (!from) return std::nullopt;
    const int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
    const int sw = static_cast<int>(std::lround(source.width)),
              sh = static_cast<int>(std::lround(source.height));
    if (sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > from->w || sy + sh > from->h) return std::nullopt;
    const bool swap = turn & 1, mirrorX = turn & 2, mirrorY = turn & 4;
    const int w = swap ? sh : sw, h = swap ? sw : sh;
    if (w > kPageSize || h > kPageSize) return std::nullopt;
    // Copied texel for texel: only from pages of the atlas's own pixel format.
    if (from->format->format != TexturePage::pixelFormat()) return std::nullopt;

    const Key key{page.version(), sx, sy, sw, sh, turn};
    if (auto it = _regions.find(key); it != _regions.end()) {
        Page& p = _pages[it->second.page];
        p.lastUse = _frame;
        return Region{p.page.get(), {double(it->second.x), double(it->second.y), double(w), double(h)}};
    }
    auto slot = place(w, h, beforeEmptying);
    if (!slot) return std::nullopt;
    Page& p = _pages[slot->page];
    SDL_Surface* to = p.page->surface();
    SDL_LockSurface(from);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + (slot->y + y) * to->pitch) + slot->x;
        for (int x = 0; x < w; ++x) {
            const int cx = mirrorX ? w - 1 - x : x, cy = mirrorY ? h - 1 - y : y;
            const int u = swap ? cy : cx, v = swap ? cx : cy;
            out[x] = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                      (sy + v) * from->pitch + (sx + u) * 4);
        }
    }
    SDL_UnlockSurface(from);
    p.page->updatePixels(slot->x, slot->y, w, h);
    p.keys.push_back(key);
    if (turn != 0) ++_turnedFrom[key.version];
    p.lastUse = _frame;
    _regions.emplace(key, *slot);
    return Region{p.page.get(), {double(slot->x), double(slot->y), double(w), double(h)}};
}

bool TurnedAtlas::fits(Page& p, int w, int h, int& x, int& y) const {
    int sx = p.shelfX, sy = p.shelfY, shelfH = p.shelfH;
    if (sx + w > kPageSize) sx = 0, sy += shelfH, shelfH = 0;  // the next shelf
    if (sy + h > kPageSize) return false;
    x = sx, y = sy;
    p.shelfX = sx + w;
    p.shelfY = sy;
    p.shelfH = std::max(shelfH, h);
    return true;
}

std::optional<TurnedAtlas::Slot> TurnedAtlas::place(int w, int h, const std::function<void()>& beforeEmptying) {
    int x = 0, y = 0;
    for (std::size_t i = 0; i < _pages.size(); ++i)
        if (fits(_pages[i], w, h, x, y)) return Slot{i, x, y};
    const std::size_t pageBytes = std::size_t(kPageSize) * kPageSize * 4;
    if (_pages.empty() || bytes() + pageBytes <= _budget) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, TexturePage::pixelFormat());
        if (!s) return std::nullopt;
        SDL_FillRect(s, nullptr, 0);
        Page p;
        p.page = std::make_shared<TexturePage>(s, "turned");
        _pages.push_back(std::move(p));
    } else {
        // Every page full: empty the one used least recently and start it again.
        auto oldest = std::min_element(_pages.begin(), _pages.end(),
                                       [](const Page& a, const Page& b) { return a.lastUse < b.lastUse; });
        if (beforeEmptying) beforeEmptying();
        const auto index = static_cast<std::size_t>(oldest - _pages.begin());
        empty(index);
        if (!fits(_pages[index], w, h, x, y)) return std::nullopt;
        return Slot{index, x, y};
    }
    const std::size_t last = _pages.size() - 1;
    if (!fits(_pages[last], w, h, x, y)) return std::nullopt;
    return Slot{last, x, y};
}

void TurnedAtlas::empty(std::size_t index) {
    Page& p = _pages[index];
    for (const Key& k : p.keys) {
        _regions.erase(k);
        if (k.turn != 0 && --_turnedFrom[k.version] <= 0) _turnedFrom.erase(k.version);
    }
    p.keys.clear();
    p.shelfX = p.shelfY = p.shelfH = 0;
    SDL_FillRect(p.page->surface(), nullptr, 0);
    // What was drawn from it is gone: frames that kept such quads must see them as changed.
    p.page->markDirty();
}

}  // namespace plat
