#include "platform/input/TextFocus.h"

#include <SDL.h>

namespace plat {

namespace {
void typing(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
}  // namespace

TextFocus& TextFocus::main() {
    static TextFocus* f = new TextFocus();
    return *f;
}

void TextFocus::set(TextReceiver* receiver, const Trackable* life) {
    TextReceiver* old = current();
    if (old == receiver) return;
    _current = receiver;
    _life = LifeGuard(life);
    if (old) old->focusLost();
    typing(current() != nullptr);
}

void TextFocus::clear(TextReceiver* receiver) {
    TextReceiver* old = current();
    if (!old || (receiver && receiver != old)) return;
    _current = nullptr;
    _life = LifeGuard();
    old->focusLost();
    typing(false);
}

bool TextFocus::deliverText(const std::string& utf8) {
    TextReceiver* r = current();
    if (!r) return false;
    r->receiveText(utf8);
    return true;
}

bool TextFocus::deliverKey(unsigned keyCode) {
    TextReceiver* r = current();
    if (!r) return false;
    r->receiveKey(keyCode);
    return true;
}

}  // namespace plat
