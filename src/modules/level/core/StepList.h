#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qm {

class PathNode;

// The nodes of a search by step: entry s lists the nodes at step s in expansion order. Stored
// flat, so a rebuild reuses its memory. Out-of-range steps read as empty.
class StepList {
  public:
    std::size_t size() const { return _offsets.empty() ? 0 : _offsets.size() - 1; }
    bool empty() const { return size() == 0; }

    std::span<PathNode* const> at(long long step) const {
        if (step < 0 || static_cast<std::size_t>(step) >= size()) return {};
        const auto s = static_cast<std::size_t>(step);
        return {_nodes.data() + _offsets[s], _offsets[s + 1] - _offsets[s]};
    }
    std::span<PathNode* const> operator[](std::size_t step) const { return at(static_cast<long long>(step)); }

  private:
    friend class PathFinder;
    std::vector<PathNode*> _nodes;
    std::vector<std::uint32_t> _offsets;
};

}  // namespace qm
