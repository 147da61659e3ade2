#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/geom/Geometry.h"

namespace plat {
class TouchEvent;
}

namespace qm {

class PieceCatalogue;

// The editors' drag of one piece at a time over a board's tile layer: a new piece pulled out
// of the catalogue, or a piece already on the board. The finger moves it; the drop puts it on
// the free cell under its centre, and a drop off the board or on a taken cell deletes it.
class PieceDragger {
  public:
    struct Cell {
        int row = 0;
        int column = 0;
    };
    // What the board lends the drag: a grid of square cells from the tile layer's origin.
    struct Board {
        plat::DisplayObjectContainer* layer = nullptr;            // the tile layer
        std::vector<std::vector<PipeBaseVCPtr>>* grid = nullptr;  // [row][column]
        double cellSize = 120;
        bool rowsFromBottom = false;                           // as on the map
        std::function<PipeBaseVCPtr(unsigned type)> newPiece;  // the board's factory
    };

    explicit PieceDragger(Board board);
    ~PieceDragger();
    PieceDragger(const PieceDragger&) = delete;
    PieceDragger& operator=(const PieceDragger&) = delete;

    // After every drop, whether the piece was placed or deleted.
    std::function<void()> onDropped;
    // When a piece of the board starts and stops being dragged (not for catalogue drags).
    std::function<void()> onBoardDragStarted;
    std::function<void()> onBoardDragEnded;

    // The catalogue's touches: a touch that begins on a catalogue piece pulls out a new piece
    // of its kind under the finger; with hideCatalogue the catalogue is hidden while touched.
    void catalogueTouch(plat::TouchEvent& e, PieceCatalogue& catalogue, bool hideCatalogue);
    // Takes the catalogue's touches from now on, until this drag goes.
    void listenTo(const std::shared_ptr<PieceCatalogue>& catalogue, bool hideCatalogue);
    // A piece of the board, from the next movement of its touch to the touch's end.
    void startMoving(const PipeBaseVCPtr& piece);

    const PipeBaseVCPtr& dragged() const { return _dragged; }

  private:
    std::optional<Cell> cellAt(plat::Point p) const;  // none off the board
    plat::Point centreOf(const Cell& cell) const;
    void follow(const plat::Touch& touch);
    void endBoardDrag();
    void drop();
    void releasePiece();
    PipeBaseVCPtr* slot(const Cell& cell) const;

    Board _board;
    std::weak_ptr<PieceCatalogue> _catalogue;
    PipeBaseVCPtr _dragged;
    bool _fromBoard = false;
};

}  // namespace qm
