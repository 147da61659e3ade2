// Every texture the tool draws: its name, size, frame count and drawing routine.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

// Draws one frame onto a cleared surface of the texture's size, origin at its top-left corner.
using DrawFn = std::function<void(cairo_t*, int frame)>;

struct Texture {
    std::string name;  // the exact name, or the prefix of a frame sequence
    int width = 0;
    int height = 0;
    int frames = 0;  // 0: a single texture; otherwise a sequence of that many frames
    DrawFn draw;
    bool ownPage = false;
    // Pictures only some screens show go on pages of their own group, which the game decodes
    // when such a screen comes ("board": the pieces, their effects and the map's path; "intro").
    std::string group;
    std::vector<int> preview;  // frames shown on the contact sheet (sequences only)

    bool isSequence() const { return frames > 0; }
};

// Frames of a sequence are the prefix and a zero-padded index, so name order is frame order.
std::string frameName(const std::string& prefix, int frame);
inline constexpr int kFrameDigits = 4;

class Registry {
  public:
    Texture& add(std::string name, int width, int height, DrawFn draw);
    Texture& addSequence(std::string prefix, int width, int height, int frames, DrawFn draw);
    const std::vector<Texture>& all() const { return _textures; }
    Texture& mutableAt(std::size_t i) { return _textures[i]; }

  private:
    std::vector<Texture> _textures;
};

// Each subject registers its textures.
void addPipeTextures(Registry& r);
void addPieceEffectTextures(Registry& r);
void addMapTextures(Registry& r);
void addFishTextures(Registry& r);
void addHudTextures(Registry& r);
void addUiTextures(Registry& r);
void addPopupTextures(Registry& r);
void addWheelTextures(Registry& r);
void addLogoTextures(Registry& r);
void addEffectTextures(Registry& r);
void addBackgroundTextures(Registry& r);

inline void addAllTextures(Registry& r) {
    addPipeTextures(r);
    addPieceEffectTextures(r);
    addMapTextures(r);
    addFishTextures(r);
    addHudTextures(r);
    addUiTextures(r);
    addPopupTextures(r);
    addWheelTextures(r);
    addLogoTextures(r);
    addEffectTextures(r);
    addBackgroundTextures(r);
}

// The two start-up pictures compiled into the game (not part of the atlases).
void drawSplash(cairo_t* cr, int width, int height);
// The desktop icon: the start-up picture at any square size.
void drawIcon(cairo_t* cr, int width, int height);
inline constexpr int kIconSize = 256;
void drawBackdrop(cairo_t* cr, int width, int height);
inline constexpr int kSplashSize = 480;
inline constexpr int kBackdropWidth = 256;
inline constexpr int kBackdropHeight = 512;

}  // namespace art
