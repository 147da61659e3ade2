#include "platform/text/FontRegistry.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace plat {

FontRegistry& FontRegistry::main() {
    // Never destroyed: TTF fonts must not be closed after SDL_ttf has shut down at exit.
    static FontRegistry* r = new FontRegistry();
    return *r;
}

FontRegistry::~FontRegistry() {
    clear();
}

void FontRegistry::registerFont(const std::string& family, bool bold, const unsigned char* bytes,
                                std::size_t size) {
    if (!bytes || size == 0) {
        Log::line("FontRegistry: no bytes for font \"" + family + "\"");
        return;
    }
    if (!_families.count(family)) _order.push_back(family);
    Family& f = _families[family];
    (bold ? f.bold : f.regular) = Face{bytes, size};
    ++_generation;
    // Faces opened from the old bytes go.
    for (auto it = _open.begin(); it != _open.end();) {
        if (std::get<0>(it->first) == family) {
            TTF_CloseFont(it->second);
            it = _open.erase(it);
        } else {
            ++it;
        }
    }
}

bool FontRegistry::hasFamily(const std::string& family) const {
    return _families.count(family) != 0;
}

std::vector<std::string> FontRegistry::families() const {
    return _order;
}

const std::string* FontRegistry::resolve(const std::string& family) {
    if (_families.count(family)) return &_families.find(family)->first;
    if (_order.empty()) {
        if (_warned.insert("").second) Log::line("FontRegistry: no font registered; text is not drawn");
        return nullptr;
    }
    if (_warned.insert(family).second)
        Log::line("FontRegistry: no font \"" + family + "\", using \"" + _order.front() + "\"");
    return &_order.front();
}

TTF_Font* FontRegistry::font(const std::string& family, bool bold, int pixelSize, bool* synthBold) {
    if (synthBold) *synthBold = false;
    const std::string* name = resolve(family);
    if (!name) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::line(std::string("FontRegistry: SDL_ttf failed to start: ") + TTF_GetError());
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const Family& f = _families[*name];
    const Face* face = bold && f.bold.bytes ? &f.bold : (f.regular.bytes ? &f.regular : &f.bold);
    bool synth = bold && face != &f.bold;
    if (synthBold) *synthBold = synth;
    auto key = std::make_tuple(*name, face == &f.bold, pixelSize);
    if (auto it = _open.find(key); it != _open.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(face->bytes, static_cast<int>(face->size));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::line("FontRegistry: cannot open font \"" + *name + "\": " + TTF_GetError());
        return nullptr;
    }
    _open[key] = font;
    return font;
}

void FontRegistry::clear() {
    for (auto& [k, f] : _open) TTF_CloseFont(f);
    _open.clear();
    _families.clear();
    _order.clear();
    _warned.clear();
    ++_generation;
}

}  // namespace plat
