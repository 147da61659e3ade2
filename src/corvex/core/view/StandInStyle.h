#pragma once

#include <cstdint>
#include <string>

namespace qm {

// The look shared by the stand-in views of the outside services.
struct StandInStyle {
    static inline const std::string FONT = "Verdana";
    static constexpr std::uint32_t DIMMER = 0x000000;
    static constexpr double DIMMER_ALPHA = 0.6;
    static constexpr std::uint32_t PANEL = 0xf4f4f4;
    static constexpr std::uint32_t TEXT = 0x303030;
    static constexpr std::uint32_t MUTED = 0x707070;
    static constexpr std::uint32_t WHITE = 0xffffff;
    static constexpr std::uint32_t AD_GREY = 0x9e9e9e;
    static constexpr std::uint32_t AD_DARK = 0x424242;
    static constexpr std::uint32_t PLAY_GAMES = 0x2e9e4f;
    static constexpr std::uint32_t FACEBOOK = 0x3b5998;
    static constexpr std::uint32_t TWITTER = 0x1d9bf0;
    static constexpr std::uint32_t RATE = 0xe59400;
    static constexpr std::uint32_t BUTTON_NEUTRAL = 0x8a8a8a;
    static constexpr std::uint32_t BUTTON_WARN = 0xc0392b;
};

}  // namespace qm
