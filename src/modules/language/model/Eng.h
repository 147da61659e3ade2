#pragma once

#include "modules/language/model/BaseLanguage.h"

namespace qm {

// The English texts.
struct Eng : BaseLanguage {
    Eng();
};

}  // namespace qm
