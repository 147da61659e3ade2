#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Static debug logger: numbered lines of a named type (held back by the filter) and error lines
// (always written). Lines go to the debug output and, when one is attached, to a text display.
class Logger {
  public:
    // Something with a text that every written line is appended to.
    class TextTarget {
      public:
        virtual ~TextTarget() = default;
        virtual std::string text() const = 0;
        virtual void setText(const std::string& text) = 0;
    };

    // The padding is part of the type texts: it lines up the type column.
    static inline const std::string COMMAND_LOG = "Command Executed\t\t";
    static inline const std::string CHECKPOINT_LOG = "Checkpoint Message\t";
    static inline const std::string WARNING_LOG = "WARNING\t\t        ";
    // The caller text when no caller is given.
    static inline const std::string NO_CALLER = "null";

    Logger() = delete;

    // `caller` is the caller's text, see objectText.
    static void log(const std::string& type, std::string_view caller = NO_CALLER,
                    std::string_view message = "", std::string_view funcName = "");
    static void logError(std::string_view caller, std::string_view funcName, std::string_view message = "");
    // toShow true: only the listed types pass; false: the listed types are held back.
    static void filter(bool toShow, std::vector<std::string> filteredLogs);

    // The default text of an object of a class without a text of its own: "[object Name]".
    static std::string objectText(std::string_view className);

    // Number of the last numbered line written (never reset).
    static int logCount() { return _logCount; }

    // Optional display; held weakly so a removed display is simply no longer written to.
    static inline std::weak_ptr<TextTarget> logTxt;

  private:
    static void write(const std::string& line);

    static inline int _logCount = 0;
    static inline bool _toShow = false;
    static inline std::vector<std::string> _filteredLogs;
};

}  // namespace qm
