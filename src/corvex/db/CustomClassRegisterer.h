#pragma once

#include "platform/serial/AmfClassRegistry.h"

namespace qm::corvex {

// The serialisation aliases of the library's save store.
class CustomClassRegisterer {
  public:
    static void registerAll(plat::AmfClassRegistry& registry);
};

}  // namespace qm::corvex
