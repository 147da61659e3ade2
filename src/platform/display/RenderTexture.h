#pragma once

#include <optional>

#include "platform/display/Texture.h"

struct SDL_Texture;

namespace plat {

class DisplayObject;

// A texture that display objects are drawn into (baked captions, snapshots). It starts
// transparent; each draw composites over what is there. Drawing happens at once, in software,
// so the pixels can be read back and the texture shown by any renderer.
class RenderTexture : public Texture {
  public:
    static std::shared_ptr<RenderTexture> create(int width, int height, std::string name = {});

    RenderTexture(std::shared_ptr<TexturePage> page, std::string name);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Draws `object` with its own transform (or `placement` instead) and `alpha` multiplied in.
    void draw(DisplayObject& object, std::optional<Matrix> placement = std::nullopt, double alpha = 1);
    // Back to fully transparent.
    void clear();

  private:
    bool ensureTarget();
    void readBack();

    SDL_Texture* _target = nullptr;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace plat
