#pragma once

#include <any>

#include "GameConfig.h"
#include "modules/pipe/controller/events/PipeModeEvent.h"
#include "modules/pipe/model/PipeModes.h"
#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/framework/Mediator.h"
#include "screens/leveldesign/controller/events/LevelDesignEvent.h"

namespace qm {

// What both editors' mediators share: editor mode from registration on, and a board piece that
// starts to be dragged handed to the view's onPipeStartedToDrag.
template <class V>
class PieceEditorMed : public plat::MediatorOf<V> {
  protected:
    // Call before the view makes any piece: pieces made from here on get the editor pipe
    // mediator, and those of the factory carry their text inputs.
    void enterEditorMode() {
        PipeModeEvent mode(PipeModeEvent::PIPE_MODE_CHANGED, PipeModes::EDITOR);
        this->dispatch(mode);
        GameConfig::isEditorMode = true;
        this->addContextListener(LevelDesignEvent::PIPE_LONG_CLICKED, &PieceEditorMed::onPipeLongClicked);
    }

  private:
    void onPipeLongClicked(LevelDesignEvent& e) {
        if (const auto* piece = std::any_cast<PipeBaseVCPtr>(&e.param()))
            this->view().onPipeStartedToDrag(*piece);
    }
};

}  // namespace qm
