#pragma once

#include <memory>

#include "screens/levelselect/view/LevelSelectBase.h"

namespace qm {

class IconButton;

// The world map screen: the map with a back button in the bottom-left corner. It is used for
// one visit: leaving the display ends it.
class LevelSelectScreenVC : public LevelSelectBase {
  public:
    // Takes itself off the display and releases itself, then the base hook.
    void didExitScene() override;
    // The map, the back button, then "content ready".
    void addContent(IAssetModel& assetModel) override;

    const std::shared_ptr<IconButton>& backButton() const { return _backButton; }

  private:
    void onBack(plat::Event& e);

    std::shared_ptr<IconButton> _backButton;
};

}  // namespace qm
