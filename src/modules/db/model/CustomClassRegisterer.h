#pragma once

#include "platform/serial/AmfClassRegistry.h"

namespace qm {

// The class aliases of the save file, each the class's own name. The runtime's own types come
// first; they name nothing in the stored data but are registered all the same.
class CustomClassRegisterer {
  public:
    void registerAll(plat::AmfClassRegistry& registry);
};

}  // namespace qm
