#pragma once

#include <string>

namespace qm {

// The application's version number, as the build states it.
class Version {
  public:
    static std::string GET();
};

}  // namespace qm
