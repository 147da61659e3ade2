#include "screens/leveldesign/view/PieceDragger.h"

#include <cmath>

#include "platform/input/TouchEvent.h"
#include "screens/leveldesign/view/PieceCatalogue.h"

namespace qm {

PieceDragger::PieceDragger(Board board) : _board(std::move(board)) {}

PieceDragger::~PieceDragger() {
    releasePiece();
    if (auto catalogue = _catalogue.lock())
        catalogue->removeEventListener(plat::TouchEvent::TOUCH, plat::ListenerKey::named(this, "catalogue"));
}

void PieceDragger::listenTo(const std::shared_ptr<PieceCatalogue>& catalogue, bool hideCatalogue) {
    _catalogue = catalogue;
    PieceCatalogue* source = catalogue.get();
    catalogue->addEventListener(plat::TouchEvent::TOUCH, plat::ListenerKey::named(this, "catalogue"),
                                [this, source, hideCatalogue](plat::Event& e) {
                                    catalogueTouch(static_cast<plat::TouchEvent&>(e), *source, hideCatalogue);
                                });
}

std::optional<PieceDragger::Cell> PieceDragger::cellAt(plat::Point p) const {
    const int rows = static_cast<int>(_board.grid->size());
    const int columns = rows ? static_cast<int>((*_board.grid)[0].size()) : 0;
    const int column = static_cast<int>(std::floor(p.x / _board.cellSize));
    const int fromTop = static_cast<int>(std::floor(p.y / _board.cellSize));
    const int row = _board.rowsFromBottom ? rows - 1 - fromTop : fromTop;
    if (column < 0 || column >= columns || row < 0 || row >= rows) return std::nullopt;
    return Cell{row, column};
}

plat::Point PieceDragger::centreOf(const Cell& cell) const {
    const int rows = static_cast<int>(_board.grid->size());
    const int fromTop = _board.rowsFromBottom ? rows - 1 - cell.row : cell.row;
    return {(cell.column + 0.5) * _board.cellSize, (fromTop + 0.5) * _board.cellSize};
}

PipeBaseVCPtr* PieceDragger::slot(const Cell& cell) const {
    auto& grid = *_board.grid;
    if (cell.row < 0 || cell.column < 0 || static_cast<std::size_t>(cell.row) >= grid.size()) return nullptr;
    auto& row = grid[static_cast<std::size_t>(cell.row)];
    if (static_cast<std::size_t>(cell.column) >= row.size()) return nullptr;
    return &row[static_cast<std::size_t>(cell.column)];
}

void PieceDragger::releasePiece() {
    if (!_dragged) return;
    _dragged->pipeTouchMoveFunction = nullptr;
    _dragged->pipeTouchEndFunction = nullptr;
}

void PieceDragger::catalogueTouch(plat::TouchEvent& e, PieceCatalogue& catalogue, bool hideCatalogue) {
    plat::Touch* touch = e.getTouch(&catalogue);
    if (!touch) return;
    switch (touch->phase()) {
        case plat::TouchPhase::Began: {
            if (hideCatalogue) catalogue.setAlpha(0);
            PipeBaseVC* source = catalogue.pieceUnder(*touch);
            if (!source || _dragged) return;
            PipeBaseVCPtr piece = _board.newPiece(source->type());
            if (!piece) return;
            const plat::Point at = touch->getLocation(_board.layer);
            piece->setPosition(at.x, at.y);
            _board.layer->addChild(piece);
            _dragged = std::move(piece);
            _fromBoard = false;
            break;
        }
        case plat::TouchPhase::Moved:
            if (_dragged && !_fromBoard) follow(*touch);
            break;
        case plat::TouchPhase::Ended:
            if (hideCatalogue) catalogue.setAlpha(1);
            if (_dragged && !_fromBoard) drop();
            break;
        default:
            break;
    }
}

void PieceDragger::startMoving(const PipeBaseVCPtr& piece) {
    if (!piece || _dragged || piece->parent() != _board.layer) return;
    _dragged = piece;
    _fromBoard = true;
    piece->pipeTouchMoveFunction = [this](plat::Touch& touch) { follow(touch); };
    piece->pipeTouchEndFunction = [this] { endBoardDrag(); };
    _board.layer->bringToFront(piece.get());
    if (PipeBaseVCPtr* cell = slot({piece->rowIndex, piece->columnIndex}); cell && *cell == piece)
        cell->reset();
    if (onBoardDragStarted) onBoardDragStarted();
}

void PieceDragger::follow(const plat::Touch& touch) {
    const plat::Point step = touch.getMovement(_board.layer);
    _dragged->setPosition(_dragged->x() + step.x, _dragged->y() + step.y);
}

void PieceDragger::endBoardDrag() {
    releasePiece();
    if (onBoardDragEnded) onBoardDragEnded();
    drop();
}

void PieceDragger::drop() {
    PipeBaseVCPtr piece = std::move(_dragged);
    _dragged.reset();
    // The board was cleared under the finger (its screen went): nothing is left to drop.
    if (piece->parent() != _board.layer) return;
    const std::optional<Cell> cell = cellAt({piece->x(), piece->y()});
    PipeBaseVCPtr* target = cell ? slot(*cell) : nullptr;
    if (!target || *target) {
        piece->removeFromParent(true);
    } else {
        const plat::Point centre = centreOf(*cell);
        piece->setPosition(centre.x, centre.y);
        *target = piece;
    }
    if (onDropped) onDropped();
}

}  // namespace qm
