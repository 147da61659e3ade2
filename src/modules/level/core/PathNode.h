#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "modules/level/model/Directions.h"
#include "modules/level/model/vo/TileDataVO.h"

namespace qm {

// A small list of sides (at most four), in the order they were added.
class SideList {
  public:
    void push(int side) {
        if (_count < 4) _sides[_count++] = static_cast<std::int8_t>(side);
    }
    int size() const { return _count; }
    bool empty() const { return _count == 0; }
    int operator[](int i) const { return _sides[static_cast<std::size_t>(i)]; }
    const std::int8_t* begin() const { return _sides.data(); }
    const std::int8_t* end() const { return _sides.data() + _count; }

  private:
    std::array<std::int8_t, 4> _sides{};
    int _count = 0;
};

// One node of the flow graph: a water-carrying tile with its kind's connection rules (in local
// sides) and the results of the last search (in real sides).
class PathNode {
  public:
    // Rules by local entry side: the local output sides, in order; an entry without outputs
    // may still take water (dead end, coin pipe), `takes` says whether the side has a rule.
    struct Rule {
        bool takes = false;
        SideList outputs;
    };
    using ConnectionRules = std::array<Rule, 4>;

    static constexpr int NO_STEP = -1;

    virtual ~PathNode() = default;
    PathNode(const PathNode&) = delete;
    PathNode& operator=(const PathNode&) = delete;

    std::shared_ptr<TileDataVO> tileData;
    int m_x = 0;  // column
    int m_y = 0;  // row
    int incomingStep = 0;
    bool alreadyAddedToNodesByStep = false;
    std::array<PathNode*, 4> allNeighbors{};
    std::array<int, 4> stepByInputDir{NO_STEP, NO_STEP, NO_STEP, NO_STEP};
    std::array<PathNode*, 4> parentNodesByDir{};
    FilledFlags visitedPathDirections{};

    PathNode* Left() const { return allNeighbors[Directions::LEFT]; }
    PathNode* Right() const { return allNeighbors[Directions::RIGHT]; }
    PathNode* Top() const { return allNeighbors[Directions::UP]; }
    PathNode* Bottom() const { return allNeighbors[Directions::DOWN]; }

    unsigned type() const { return tileData ? tileData->type : 0; }
    int row() const { return m_y; }
    int column() const { return m_x; }
    unsigned rotation() const { return tileData ? tileData->rotationMultiplier % 4 : 0; }

    // The real entry sides of the discoveries at a step (empty when none).
    const SideList& inputDirByStepValue(int step) const;
    void addInputDirAtStep(int step, int realSide);
    // The distinct steps at which the node was discovered, in order of first occurrence.
    std::span<const int> participatedSteps() const { return {_participated.data(), _participatedCount}; }
    void addToParticipatedSteps(int step);

    bool hasConnectionFrom(int realSide) const;
    // Real output sides for water entering by a real side (empty when the side takes none).
    SideList possibleOutputDirections(int realEntrySide) const;
    virtual void markVisitedPathDirections(int realEntrySide);
    virtual void emptyConnectionsByDirection(int realEntrySide);
    virtual void fillConnectionPointsByIncomingDirection(int realEntrySide);

    bool areAllConnectionsFilled() const;
    bool isAnyConnectionFilled() const;
    bool isConnectedSideFilled(int realSide) const;
    bool areAllPathsVisited() const;

    int getLocalDirection(int realSide) const { return Directions::realToLocal(realSide, rotation()); }
    int getRealDirection(int localSide) const { return Directions::localToReal(localSide, rotation()); }

  protected:
    explicit PathNode(const ConnectionRules& rules) : _connectionRules(&rules) {}

    // For the two-channel kinds: sets the visited or filled flags of the real sides of the channel
    // that holds the entry's local side.
    void setChannelFlags(FilledFlags& flags, int realEntrySide, bool value,
                         const std::array<std::array<int, 2>, 2>& localChannels) const;

  private:
    struct StepSides {
        int step = NO_STEP;
        SideList sides;
    };

    const ConnectionRules* _connectionRules;
    std::array<StepSides, 4> _inputByStep{};
    std::size_t _inputByStepCount = 0;
    std::array<int, 4> _participated{};
    std::size_t _participatedCount = 0;
};

}  // namespace qm
