#include "modules/resources/model/EmbedAssets.h"

#include <cstddef>

#include "GameConfig.h"
#include "platform/io/ImageCodec.h"
#include "platform/text/FontRegistry.h"

extern const unsigned char qm_font_toonish_regular[];
extern const std::size_t qm_font_toonish_regular_size;
extern const unsigned char qm_font_toonish_bold[];
extern const std::size_t qm_font_toonish_bold_size;
extern const unsigned char qm_font_verdana_regular[];
extern const std::size_t qm_font_verdana_regular_size;
extern const unsigned char qm_font_verdana_bold[];
extern const std::size_t qm_font_verdana_bold_size;
extern const unsigned char qm_splash_image[];
extern const std::size_t qm_splash_image_size;
extern const unsigned char qm_quad_image[];
extern const std::size_t qm_quad_image_size;

namespace qm {

EmbedAssets::Toonish::Toonish() {
    auto& fonts = plat::FontRegistry::main();
    if (fonts.hasFamily(GameConfig::MAIN_FONT)) return;
    fonts.registerFont(GameConfig::MAIN_FONT, false, qm_font_toonish_regular, qm_font_toonish_regular_size);
    fonts.registerFont(GameConfig::MAIN_FONT, true, qm_font_toonish_bold, qm_font_toonish_bold_size);
}

EmbedAssets::Verdana::Verdana() {
    auto& fonts = plat::FontRegistry::main();
    if (fonts.hasFamily("Verdana")) return;
    fonts.registerFont("Verdana", false, qm_font_verdana_regular, qm_font_verdana_regular_size);
    fonts.registerFont("Verdana", true, qm_font_verdana_bold, qm_font_verdana_bold_size);
}

plat::TexturePtr EmbedAssets::SPLASH_IMAGE() {
    return plat::ImageCodec::embeddedTexture(qm_splash_image, qm_splash_image_size, "SPLASH_IMAGE");
}

plat::TexturePtr EmbedAssets::QUAD_IMAGE() {
    return plat::ImageCodec::embeddedTexture(qm_quad_image, qm_quad_image_size, "QUAD_IMAGE");
}

}  // namespace qm
