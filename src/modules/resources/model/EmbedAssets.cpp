#include "modules/resources/model/EmbedAssets.h"

#include <cstddef>
#include <string>

#include "GameConfig.h"
#include "platform/io/ImageCodec.h"
#include "platform/text/FontRegistry.h"

extern const unsigned char qm_font_toonish[];
extern const std::size_t qm_font_toonish_size;
extern const unsigned char qm_font_verdana_regular[];
extern const std::size_t qm_font_verdana_regular_size;
extern const unsigned char qm_font_verdana_bold[];
extern const std::size_t qm_font_verdana_bold_size;
extern const unsigned char qm_splash_image[];
extern const std::size_t qm_splash_image_size;
extern const unsigned char qm_quad_image[];
extern const std::size_t qm_quad_image_size;

namespace qm {

namespace {
// Registers a family once; later instances find it there.
void registerFamily(const std::string& family, const unsigned char* regular, std::size_t regularSize,
                    const unsigned char* bold, std::size_t boldSize) {
    auto& fonts = plat::FontRegistry::main();
    if (fonts.hasFamily(family)) return;
    fonts.registerFont(family, false, regular, regularSize);
    fonts.registerFont(family, true, bold, boldSize);
}
}  // namespace

EmbedAssets::Toonish::Toonish() {
    // One heavy cartoon face for both weights: the chunky logo's match.
    registerFamily(GameConfig::MAIN_FONT, qm_font_toonish, qm_font_toonish_size, qm_font_toonish,
                   qm_font_toonish_size);
}

EmbedAssets::Verdana::Verdana() {
    registerFamily("Verdana", qm_font_verdana_regular, qm_font_verdana_regular_size, qm_font_verdana_bold,
                   qm_font_verdana_bold_size);
}

EmbedAssets::Fredoka::Fredoka() {
    registerFamily("Fredoka", qm_font_verdana_bold, qm_font_verdana_bold_size, qm_font_verdana_bold,
                   qm_font_verdana_bold_size);
}

plat::TexturePtr EmbedAssets::SPLASH_IMAGE() {
    return plat::ImageCodec::embeddedTexture(qm_splash_image, qm_splash_image_size, "SPLASH_IMAGE");
}

plat::TexturePtr EmbedAssets::QUAD_IMAGE() {
    return plat::ImageCodec::embeddedTexture(qm_quad_image, qm_quad_image_size, "QUAD_IMAGE");
}

}  // namespace qm
