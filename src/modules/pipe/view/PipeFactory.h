#pragma once

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// The piece views by tile code, as boards and the world map make them: a new view with its
// defaults, or null for the blank code and unknown codes.
class PipeFactory {
  public:
    PipeFactory() = delete;
    static PipeBaseVCPtr create(unsigned code);
};

}  // namespace qm
