#pragma once

#include <string>

#include "platform/core/Trackable.h"

namespace plat {

// What typed text goes to: the focused text input.
class TextReceiver {
  public:
    virtual ~TextReceiver() = default;
    virtual void receiveText(const std::string& utf8) = 0;
    // Editing keys (backspace, enter) by key code.
    virtual void receiveKey(unsigned keyCode) = 0;
    // Another receiver took the focus, or it was cleared.
    virtual void focusLost() = 0;
};

// Which receiver has the keyboard. Typing is switched on while one has it.
class TextFocus {
  public:
    static TextFocus& main();

    void set(TextReceiver* receiver, const Trackable* life);
    // Clears the focus if `receiver` has it (nullptr: whoever has it).
    void clear(TextReceiver* receiver = nullptr);
    TextReceiver* current() const { return _life.alive() ? _current : nullptr; }

    // False when nobody has the focus.
    bool deliverText(const std::string& utf8);
    bool deliverKey(unsigned keyCode);

  private:
    TextReceiver* _current = nullptr;
    LifeGuard _life;
};

}  // namespace plat
