#pragma once

namespace qm {

struct PopupPauseDataVO {
    bool openedFromMainMenu = false;
};

}  // namespace qm
