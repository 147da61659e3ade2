#pragma once

// The world map with pieces that note every fill they are asked for ("position side instant")
// on the virtual clock. Level nodes and gates fill as they do on the map; the other pieces
// report at once for an instant fill and half a second later for an animated one, whatever side
// they are entered by.

#include <memory>
#include <string>
#include <vector>

#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeMed.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "platform/core/Clock.h"
#include "platform/framework/Context.h"
#include "platform/tween/TweenEngine.h"
#include "screens/levelselect/view/LevelSelectScreenVC.h"

namespace qmtest {

struct FillCall {
    const qm::PipeBaseVC* piece;
    int side;
    bool instant;
    double atMs;
};

inline std::vector<FillCall>& fillCalls() {
    static std::vector<FillCall> calls;
    return calls;
}

template <class T>
class Noting : public T {
  public:
    void playForward(int realDirection, bool instantFill = false) override {
        fillCalls().push_back({this, realDirection, instantFill, plat::Clock::main().now()});
        T::playForward(realDirection, instantFill);
    }
};

// An ordinary piece of the path: any side lets the water through.
template <class T>
class NotingPipe : public T {
  public:
    static constexpr double FILL_SECONDS = 0.5;
    void playForward(int realDirection, bool instantFill = false) override {
        fillCalls().push_back({this, realDirection, instantFill, plat::Clock::main().now()});
        if (instantFill) {
            this->raiseFilled(realDirection);
            return;
        }
        plat::TweenEngine::main().delayedCall(
            FILL_SECONDS, [this, realDirection] { this->raiseFilled(realDirection); }, this, this);
    }
};

using NotingLevel = Noting<qm::PipeLevelVC>;
using NotingGate = Noting<qm::PipeWorldUnlockVC>;
using NotingStraight = NotingPipe<qm::PipeStraightVC>;
using NotingDouble = NotingPipe<qm::PipeDoubleStraightVC>;

// The world map screen making noting pieces.
class NotingMapVC : public qm::LevelSelectScreenVC {
  public:
    // The noting pieces get the play-mode pipe mediator, as the map's own pieces do.
    static void mapPieces(plat::Context& context) {
        auto& map = context.mediatorMap();
        map.mapView<NotingLevel, qm::PipeMed>();
        map.mapView<NotingGate, qm::PipeMed>();
        map.mapView<NotingStraight, qm::PipeMed>();
        map.mapView<NotingDouble, qm::PipeMed>();
    }

  protected:
    qm::PipeBaseVCPtr getNewPipeVCbyType(unsigned type) override {
        qm::PipeBaseVCPtr view;
        if (type == qm::TileTypes::PIPE_LEVEL)
            view = std::make_shared<NotingLevel>();
        else if (type == qm::TileTypes::PIPE_WORLD_UNLOCK)
            view = std::make_shared<NotingGate>();
        else if (qm::TileTypes::isDouble(type))
            view = std::make_shared<NotingDouble>();
        else
            view = std::make_shared<NotingStraight>();
        view->isDragActive = true;
        view->isLevelSelectScreen = true;
        return view;
    }
};

}  // namespace qmtest
