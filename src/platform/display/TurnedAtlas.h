#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/Texture.h"

namespace plat {

// For SDL's software renderer, which blits a quad that covers an upright rectangle as that
// rectangle and so cannot turn or mirror it: regions copied quarter-turned or mirrored, upright,
// into shared pages. Quads drawn from one page batch like upright ones, and SDL blits them as
// rectangles. Regions sit on shelves of fixed-size pages; past the budget the page used least
// recently is emptied and refilled.
class TurnedAtlas {
  public:
    static constexpr int kPageSize = 1024;
    // What turns a region: bit 0 swaps the axes, bit 1 mirrors x, bit 2 mirrors y (after swapping).
    struct Region {
        TexturePage* page;
        Rectangle source;
    };

    explicit TurnedAtlas(std::size_t budgetBytes = std::size_t(16) << 20);

    // The turned copy of `source` (page pixels) of `page`, made on first use; nullopt when the
    // region has no pixels to copy or does not fit a page. `beforeEmptying` runs before a page
    // that may be in use is emptied (the renderer sends what it has batched).
    std::optional<Region> find(TexturePage& page, const Rectangle& source, int turn,
                               const std::function<void()>& beforeEmptying);
    // Marks the start of a frame (for choosing the page used least recently).
    void nextFrame() { ++_frame; }
    std::size_t bytes() const { return _pages.size() * std::size_t(kPageSize) * kPageSize * 4; }
    std::size_t budget() const { return _budget; }
    std::size_t regionCount() const { return _regions.size(); }
    bool holds(const TexturePage* page) const;
    // Whether regions of this page are here turned (its upright regions then join them).
    bool hasTurnedFrom(const TexturePage& page) const { return _turnedFrom.count(page.version()) != 0; }

  private:
    struct Key {
        std::uint64_t version;
        int x, y, w, h, turn;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Page {
        std::shared_ptr<TexturePage> page;
        int shelfX = 0, shelfY = 0, shelfH = 0;
        std::uint64_t lastUse = 0;
        std::vector<Key> keys;
    };
    struct Slot {
        std::size_t page;
        int x, y;
    };
    // A free place for w x h on a page, emptying one if every page is full.
    std::optional<Slot> place(int w, int h, const std::function<void()>& beforeEmptying);
    bool fits(Page& p, int w, int h, int& x, int& y) const;
    void empty(std::size_t index);

    std::size_t _budget;
    std::uint64_t _frame = 0;
    std::vector<Page> _pages;
    std::unordered_map<Key, Slot, KeyHash> _regions;
    std::unordered_map<std::uint64_t, int> _turnedFrom;  // source page version: turned regions held
};

}  // namespace plat
