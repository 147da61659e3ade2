#include "Packer.h"

#include <algorithm>
#include <climits>
#include <map>

namespace art {

namespace {

// The skyline: the top edge of what is placed so far, as runs of equal height.
class Skyline {
  public:
    explicit Skyline(int size) : _size(size) { _nodes.push_back({0, 0, size}); }

    bool insert(int w, int h, int& outX, int& outY) {
        int bestY = INT_MAX, bestX = INT_MAX, bestIndex = -1;
        for (size_t i = 0; i < _nodes.size(); ++i) {
            int y;
            if (!fits(i, w, h, y)) continue;
            if (y < bestY || (y == bestY && _nodes[i].x < bestX)) {
                bestY = y;
                bestX = _nodes[i].x;
                bestIndex = int(i);
            }
        }
        if (bestIndex < 0) return false;
        outX = bestX;
        outY = bestY;
        place(size_t(bestIndex), bestX, bestY, w, h);
        return true;
    }

  private:
    struct Node {
        int x, y, width;
    };

    // Whether a w x h rectangle can stand with its left edge on node i; y is where it would stand.
    bool fits(size_t i, int w, int h, int& y) const {
        int x = _nodes[i].x;
        if (x + w > _size) return false;
        int left = w;
        y = 0;
        for (size_t j = i; left > 0; ++j) {
            if (j >= _nodes.size()) return false;
            y = std::max(y, _nodes[j].y);
            if (y + h > _size) return false;
            left -= _nodes[j].width;
        }
        return true;
    }

    void place(size_t i, int x, int y, int w, int h) {
        _nodes.insert(_nodes.begin() + long(i), Node{x, y + h, w});
        for (size_t j = i + 1; j < _nodes.size();) {
            Node& n = _nodes[j];
            int shrink = x + w - n.x;
            if (shrink <= 0) break;
            n.x += shrink;
            n.width -= shrink;
            if (n.width <= 0)
                _nodes.erase(_nodes.begin() + long(j));
            else
                break;
        }
        for (size_t j = 0; j + 1 < _nodes.size();) {
            if (_nodes[j].y == _nodes[j + 1].y) {
                _nodes[j].width += _nodes[j + 1].width;
                _nodes.erase(_nodes.begin() + long(j) + 1);
            } else {
                ++j;
            }
        }
    }

    int _size;
    std::vector<Node> _nodes;
};

}  // namespace

bool pack(const std::vector<Texture>& textures, Layout& layout, std::string& error) {
    layout = {};
    std::map<std::string, std::vector<int>> shared, own;  // by group
    for (size_t t = 0; t < textures.size(); ++t) {
        const Texture& tex = textures[t];
        int frames = tex.isSequence() ? tex.frames : 1;
        if (tex.width + 2 * kPadding > kPageSize || tex.height + 2 * kPadding > kPageSize) {
            error = "texture " + tex.name + " is larger than an atlas page";
            return false;
        }
        for (int f = 0; f < frames; ++f) {
            Placement p;
            p.name = tex.isSequence() ? frameName(tex.name, f) : tex.name;
            p.texture = int(t);
            p.frame = f;
            p.width = tex.width;
            p.height = tex.height;
            (tex.ownPage ? own : shared)[tex.group].push_back(int(layout.placements.size()));
            layout.placements.push_back(std::move(p));
        }
    }
    auto extend = [&](Page& page, const Placement& p) {
        page.width = std::max(page.width, p.x + p.width + kPadding);
        page.height = std::max(page.height, p.y + p.height + kPadding);
    };
    for (auto& [group, indices] : shared) {
        // Tall first, then wide, then by name, so the result does not depend on registration order.
        std::sort(indices.begin(), indices.end(), [&](int a, int b) {
            const Placement &pa = layout.placements[a], &pb = layout.placements[b];
            if (pa.height != pb.height) return pa.height > pb.height;
            if (pa.width != pb.width) return pa.width > pb.width;
            return pa.name < pb.name;
        });
        const size_t first = layout.pages.size();
        std::vector<Skyline> skylines;
        for (int index : indices) {
            Placement& p = layout.placements[index];
            int w = p.width + 2 * kPadding, h = p.height + 2 * kPadding, x = 0, y = 0;
            size_t page = 0;
            for (; page < skylines.size(); ++page)
                if (skylines[page].insert(w, h, x, y)) break;
            if (page == skylines.size()) {
                skylines.emplace_back(kPageSize);
                layout.pages.emplace_back();
                layout.pages.back().group = group;
                skylines.back().insert(w, h, x, y);
            }
            p.page = int(first + page);
            p.x = x + kPadding;
            p.y = y + kPadding;
            layout.pages[first + page].placements.push_back(index);
            extend(layout.pages[first + page], p);
        }
    }
    for (auto& [group, indices] : own)
        for (int index : indices) {
            Placement& p = layout.placements[index];
            p.page = int(layout.pages.size());
            p.x = kPadding;
            p.y = kPadding;
            layout.pages.emplace_back();
            layout.pages.back().group = group;
            layout.pages.back().placements.push_back(index);
            extend(layout.pages.back(), p);
        }
    return true;
}

}  // namespace art
