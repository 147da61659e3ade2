#include "Registry.h"

#include <cstdio>

namespace art {

std::string frameName(const std::string& prefix, int frame) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", kFrameDigits, frame);
    return prefix + digits;
}

Texture& Registry::add(std::string name, int width, int height, DrawFn draw) {
    Texture t;
    t.name = std::move(name);
    t.width = width;
    t.height = height;
    t.draw = std::move(draw);
    _textures.push_back(std::move(t));
    return _textures.back();
}

Texture& Registry::addSequence(std::string prefix, int width, int height, int frames, DrawFn draw) {
    Texture& t = add(std::move(prefix), width, height, std::move(draw));
    t.frames = frames;
    // A handful of evenly spread frames for review; subjects may choose their own.
    int shown = frames < 5 ? frames : 5;
    for (int i = 0; i < shown; ++i) t.preview.push_back(shown == 1 ? 0 : i * (frames - 1) / (shown - 1));
    return t;
}

}  // namespace art
