#pragma once

#include "screens/leveldesign/controller/PieceEditorMed.h"
#include "screens/levelselect/view/LevelSelectEditorVC.h"

namespace qm {

// Loads the stored map path into the editor, switches the pieces' text inputs on and off, and
// on Back stores the edited path before leaving; a path the save refuses keeps the editor open.
class LevelSelectEditorMed : public PieceEditorMed<LevelSelectEditorVC> {
  public:
    void onRegister() override;

    bool inputsShown() const { return _isLocked; }

  private:
    void onBack(plat::Event& e);
    void onTextInputSwitch(plat::Event& e);
    void onPipeMoved(plat::Event& e);
    void leave();

    bool _isLocked = false;
};

}  // namespace qm
