#pragma once

#include <cstddef>

#include "platform/text/FontRegistry.h"

extern const unsigned char qm_font_toonish_regular[];
extern const std::size_t qm_font_toonish_regular_size;
extern const unsigned char qm_font_toonish_bold[];
extern const std::size_t qm_font_toonish_bold_size;
extern const unsigned char qm_font_verdana_regular[];
extern const std::size_t qm_font_verdana_regular_size;
extern const unsigned char qm_font_verdana_bold[];
extern const std::size_t qm_font_verdana_bold_size;

namespace testsupport {

// The game's compiled-in fonts, registered as the game does.
inline void registerGameFonts() {
    auto& r = plat::FontRegistry::main();
    if (r.hasFamily("Toonish") && r.hasFamily("Verdana")) return;
    r.registerFont("Toonish", false, qm_font_toonish_regular, qm_font_toonish_regular_size);
    r.registerFont("Toonish", true, qm_font_toonish_bold, qm_font_toonish_bold_size);
    r.registerFont("Verdana", false, qm_font_verdana_regular, qm_font_verdana_regular_size);
    r.registerFont("Verdana", true, qm_font_verdana_bold, qm_font_verdana_bold_size);
}

}  // namespace testsupport
