#include "modules/pipe/controller/commands/ChangePipeMedMapCMD.h"

#include "modules/pipe/model/PipeModes.h"
#include "modules/pipe/view/Pipe4WayVC.h"
#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/pipe/view/PipeDeadEndVC.h"
#include "modules/pipe/view/PipeDesignMed.h"
#include "modules/pipe/view/PipeDoubleLVC.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeFinishVC.h"
#include "modules/pipe/view/PipeLVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeMed.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"

namespace qm {

namespace {

template <class... Views>
struct PieceClasses {
    static void unmap(plat::MediatorMap& map) { (map.unmapView<Views>(), ...); }
    template <class M>
    static void mapTo(plat::MediatorMap& map) {
        (map.mapView<Views, M>(), ...);
    }
};

using AllPieces = PieceClasses<PipeTCrossVC, PipeLVC, PipeStraightVC, PipeDeadEndVC, PipeStartVC,
                               PipeFinishVC, PipeDoubleStraightVC, PipeDoubleLVC, Pipe4WayVC, PipeLevelVC,
                               PipeWorldUnlockVC, PipeCoinedVC>;

}  // namespace

void ChangePipeMedMapCMD::execute() {
    plat::MediatorMap& map = context().mediatorMap();
    AllPieces::unmap(map);
    if (event().mode() == PipeModes::EDITOR)
        AllPieces::mapTo<PipeDesignMed>(map);
    else if (event().mode() == PipeModes::GAME)
        AllPieces::mapTo<PipeMed>(map);
}

}  // namespace qm
