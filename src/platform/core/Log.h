#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The debug output: plain lines. Tests capture it to assert on what was logged.
class Log {
  public:
    static void line(std::string_view text);

    // Everything written while a capture is active also lands in the capture.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& lines() const { return _lines; }
        bool contains(std::string_view fragment) const;
        std::size_t count(std::string_view fragment) const;
        void clear() { _lines.clear(); }

      private:
        friend class Log;
        std::vector<std::string> _lines;
        Capture* _outer = nullptr;
    };

    // Silences the standard error echo (tests that expect many lines); captures still receive.
    static void setEcho(bool on);
};

}  // namespace plat
