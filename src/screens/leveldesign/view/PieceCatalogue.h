#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/display/DisplayObjectContainer.h"

namespace qm {

// The editors' catalogue: one piece of each kind, two a row, 130 apart (a cell and the gap),
// at (10, 10) scaled to 0.7. Its pieces only show what can be dragged out: they neither turn
// nor drag themselves.
class PieceCatalogue : public plat::Sprite {
  public:
    using PieceClass = std::function<PipeBaseVCPtr()>;
    template <class V>
    static PieceClass classOf() {
        return [] { return std::make_shared<V>(); };
    }
    // The nine kinds both editors offer first, in catalogue order (type codes 0 to 7 and 9).
    static std::vector<PieceClass> boardClasses();

    static constexpr double OFFSET = 10;
    static constexpr double CELL = 120 + OFFSET;
    static constexpr double SCALE = 0.7;

    PieceCatalogue();

    // Adds one piece of each class. Call it once the catalogue is on the display, so each piece
    // has its mediator (which sets its turning) before its turning is switched off here.
    void populate(const std::vector<PieceClass>& classes);
    const std::vector<PipeBaseVCPtr>& pieces() const { return _pieces; }
    // The catalogue piece the touch began on, or null; a touch on a piece's lock marker only
    // flips that marker and picks nothing.
    PipeBaseVC* pieceUnder(const plat::Touch& touch) const;

  private:
    std::vector<PipeBaseVCPtr> _pieces;
};

}  // namespace qm
