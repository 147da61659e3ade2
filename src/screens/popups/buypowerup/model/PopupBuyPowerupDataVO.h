#pragma once

namespace qm {

// The buy power-up popup's request: which type to offer (0 Freeze, 1 Time, 2 Undo, 3 Cross).
struct PopupBuyPowerupDataVO {
    int powerupType = 0;
};

}  // namespace qm
