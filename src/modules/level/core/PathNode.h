#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "modules/level/core/TileRules.h"
#include "modules/level/model/Directions.h"
#include "modules/level/model/vo/TileDataVO.h"

namespace qm {

// One node of the flow graph: a water-carrying tile with its kind's rule (TileRules, in local
// sides) and the results of the last search (in real sides).
class PathNode {
  public:
    // By local entry side: whether it takes water and the local output sides, in order.
    using Rule = TileRule::Entry;
    using ConnectionRules = TileRule::Entries;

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
    // A two-channel node marks, empties and fills only the channel of the entry side; any other
    // node the whole of itself.
    void markVisitedPathDirections(int realEntrySide);
    void emptyConnectionsByDirection(int realEntrySide);
    void fillConnectionPointsByIncomingDirection(int realEntrySide);

    bool areAllConnectionsFilled() const;
    bool isAnyConnectionFilled() const;
    bool isConnectedSideFilled(int realSide) const;
    bool areAllPathsVisited() const;

    int getLocalDirection(int realSide) const { return Directions::realToLocal(realSide, rotation()); }
    int getRealDirection(int localSide) const { return Directions::localToReal(localSide, rotation()); }

    const TileRule& rule() const { return *_rule; }

  protected:
    explicit PathNode(const TileRule& rule) : _rule(&rule) {}

  private:
    // Sets the flags of the real sides of the whole node, or of the channel that holds the
    // entry's local side.
    void setFlags(FilledFlags& flags, int realEntrySide, bool value) const;

    struct StepSides {
        int step = NO_STEP;
        SideList sides;
    };

    const TileRule* _rule;
    std::array<StepSides, 4> _inputByStep{};
    std::size_t _inputByStepCount = 0;
    std::array<int, 4> _participated{};
    std::size_t _participatedCount = 0;
};

// The node of one tile code.
template <unsigned Code>
class PathNodeOf : public PathNode {
  public:
    static constexpr unsigned CODE = Code;
    PathNodeOf() : PathNode(TileRules::of(Code)) {}
};

}  // namespace qm
