#pragma once

#include <string_view>

namespace qm {

// The library's debug console, beside the debug log: its lines go to the log marked as such.
class DebugConsole {
  public:
    static void write(std::string_view text);
};

}  // namespace qm
