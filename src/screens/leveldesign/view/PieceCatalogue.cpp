#include "screens/leveldesign/view/PieceCatalogue.h"

#include "modules/pipe/view/Pipe4WayVC.h"
#include "modules/pipe/view/PipeDeadEndVC.h"
#include "modules/pipe/view/PipeDoubleLVC.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeFinishVC.h"
#include "modules/pipe/view/PipeLVC.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"

namespace qm {

std::vector<PieceCatalogue::PieceClass> PieceCatalogue::boardClasses() {
    return {classOf<PipeTCrossVC>(),         classOf<PipeLVC>(),       classOf<PipeStraightVC>(),
            classOf<PipeDeadEndVC>(),        classOf<PipeStartVC>(),   classOf<PipeFinishVC>(),
            classOf<PipeDoubleStraightVC>(), classOf<PipeDoubleLVC>(), classOf<Pipe4WayVC>()};
}

PieceCatalogue::PieceCatalogue() {
    setPosition(OFFSET, OFFSET);
    setScale(SCALE);
}

void PieceCatalogue::populate(const std::vector<PieceClass>& classes) {
    for (std::size_t k = 0; k < classes.size(); ++k) {
        PipeBaseVCPtr piece = classes[k]();
        piece->setPosition(60 + CELL * static_cast<double>(k % 2), 60 + CELL * static_cast<double>(k / 2));
        addChild(piece);
        // After the mediator's initialisation, which lets start, finish, dead-end and coin
        // pieces turn in editor mode.
        piece->allowToRotate = false;
        _pieces.push_back(std::move(piece));
    }
}

PipeBaseVC* PieceCatalogue::pieceUnder(const plat::Touch& touch) const {
    for (const PipeBaseVCPtr& piece : _pieces) {
        if (!touch.isTouching(piece.get())) continue;
        const auto& lock = piece->lockImage();
        if (lock && touch.isTouching(lock.get())) return nullptr;
        return piece.get();
    }
    return nullptr;
}

}  // namespace qm
