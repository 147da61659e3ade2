#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qm {

// Reads a text file of the application folder. Completion or error always comes on a later
// turn of the clock, never inside the call.
class IAppFileReader {
  public:
    virtual ~IAppFileReader() = default;
    virtual void readText(const std::string& path, std::function<void(const std::string& text)> onComplete,
                          std::function<void(const std::string& error)> onError) = 0;
};

// Reads through the platform's file loader from the application folder
// ($QUILLMERE_APP_DIR or <folder of the executable>/app).
class AppFileReader : public IAppFileReader {
  public:
    void readText(const std::string& path, std::function<void(const std::string& text)> onComplete,
                  std::function<void(const std::string& error)> onError) override;

    static std::string applicationDirectory();
    // Where a path is read from: a relative one in the application folder.
    static std::string pathOf(const std::string& path);
};

}  // namespace qm
