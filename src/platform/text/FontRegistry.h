#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace plat {

// Fonts by family name, from bytes in memory (compiled-in fonts). The platform ships none: the
// game registers its own. A family without a bold face is emboldened by the rasteriser; an
// unknown family falls back to the first one registered (with one log line).
class FontRegistry {
  public:
    static FontRegistry& main();

    FontRegistry() = default;
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // `bytes` must stay valid while the registry lives (compiled-in data does).
    void registerFont(const std::string& family, bool bold, const unsigned char* bytes, std::size_t size);
    bool hasFamily(const std::string& family) const;
    std::vector<std::string> families() const;

    // A font at a pixel size, opened on first use and kept. nullptr when nothing is registered.
    // `synthBold` is set when bold was asked for and only the regular face exists.
    TTF_Font* font(const std::string& family, bool bold, int pixelSize, bool* synthBold = nullptr);

    // Goes up with every registration, so text laid out before a font arrived is set again.
    std::uint64_t generation() const { return _generation; }

    // Closes every opened font and forgets the registrations (tests).
    void clear();

  private:
    struct Face {
        const unsigned char* bytes = nullptr;
        std::size_t size = 0;
    };
    struct Family {
        Face regular, bold;
    };
    const std::string* resolve(const std::string& family);

    std::map<std::string, Family> _families;
    std::vector<std::string> _order;
    std::map<std::tuple<std::string, bool, int>, TTF_Font*> _open;
    std::set<std::string> _warned;
    std::uint64_t _generation = 0;
};

}  // namespace plat
