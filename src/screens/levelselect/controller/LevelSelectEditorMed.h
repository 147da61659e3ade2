#pragma once

#include "platform/framework/Mediator.h"
#include "screens/levelselect/view/LevelSelectEditorVC.h"

namespace qm {

class LevelDesignEvent;

// Loads the stored map path into the editor, switches the pieces' text inputs on and off, and
// on Back stores the edited path before leaving; a path the save refuses keeps the editor open.
class LevelSelectEditorMed : public plat::MediatorOf<LevelSelectEditorVC> {
  public:
    void onRegister() override;

    bool inputsShown() const { return _isLocked; }

  private:
    void onPipeLongClicked(LevelDesignEvent& e);
    void onBack(plat::Event& e);
    void onTextInputSwitch(plat::Event& e);
    void onPipeMoved(plat::Event& e);
    void leave();

    bool _isLocked = false;
};

}  // namespace qm
