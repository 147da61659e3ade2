#pragma once

#include <optional>
#include <string>

namespace qm {

// The level design screen shows level numbers from 1 to 99 and works on the indexes 0 to 98.
class LevelNumber {
  public:
    LevelNumber() = delete;

    static constexpr int LAST_INDEX = 98;

    // The index a number field's text names, or none for anything but 1 to 99 ("", "0", "00").
    static std::optional<int> indexOf(const std::string& text) {
        if (text.empty() || text.size() > 2) return std::nullopt;
        int n = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > LAST_INDEX + 1) return std::nullopt;
        return n - 1;
    }
    static std::string textOf(int index) { return std::to_string(index + 1); }
};

}  // namespace qm
