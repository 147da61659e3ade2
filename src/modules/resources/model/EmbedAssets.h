#pragma once

#include "platform/display/Texture.h"

namespace qm {

// What is compiled into the application rather than loaded from the asset folder: the font and
// the two start-up pictures. They exist from the first frame.
class EmbedAssets {
  public:
    EmbedAssets() = delete;

    // The game's font: making one registers the family "Toonish" for text fields.
    class Toonish {
      public:
        Toonish();
    };

    // The bold sans that stands for "Verdana" (the text-button factory's caption face).
    class Verdana {
      public:
        Verdana();
    };

    // A second face that nothing draws with; we ship no Fredoka, so making one registers the
    // family "Fredoka" on the embedded bold sans.
    class Fredoka {
      public:
        Fredoka();
    };

    // The splash picture, centred on the native layer during start-up.
    static plat::TexturePtr SPLASH_IMAGE();
    // The backdrop stretched over the whole screen behind the splash.
    static plat::TexturePtr QUAD_IMAGE();
};

}  // namespace qm
