#pragma once

#include <set>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/input/TextFocus.h"
#include "platform/text/TextField.h"

namespace plat {

class TouchEvent;

// A one-line text input. A tap focuses it; typed characters outside the allowed set or past
// the length limit are dropped; Enter, a touch elsewhere or leaving the stage ends the focus
// with "focusOut". Text set by code is taken as given.
class TextInput : public Sprite, public TextReceiver {
  public:
    static inline const std::string FOCUS_IN = "focusIn";
    static inline const std::string FOCUS_OUT = "focusOut";
    static inline const std::string CHANGE = "change";

    TextInput(double width, double height, std::string fontName = "Verdana", double fontSize = 12,
              std::uint32_t color = 0x000000);
    ~TextInput() override;

    const std::string& text() const { return _field->text(); }
    void setText(std::string text);
    // Allowed characters: single characters and ranges ("0-9", "lrud", "a-zA-Z"); a leading
    // "^" allows all but the listed ones; "\" takes the next character literally. Empty: any.
    const std::string& restrict() const { return _restrictSource; }
    void setRestrict(const std::string& restrict);
    // 0: no limit. Counted in characters.
    int maxChars() const { return _maxChars; }
    void setMaxChars(int n) { _maxChars = n < 0 ? 0 : n; }
    bool isEditable() const { return _editable; }
    void setEditable(bool on);
    bool accepts(char32_t c) const;

    TextField& textField() { return *_field; }
    bool hasFocus() const;
    void setFocus();
    void clearFocus();

    std::optional<Rectangle> contentBounds(const Matrix& toSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void dispose() override;

    void receiveText(const std::string& utf8) override;
    void receiveKey(unsigned keyCode) override;
    void focusLost() override;

  private:
    void onTouch(TouchEvent& e);
    void onStageTouch(TouchEvent& e);
    void onRemovedFromStage(Event& e);
    void updateCaret();
    int length() const;

    std::shared_ptr<TextField> _field;
    std::shared_ptr<Quad> _caret;
    double _w, _h;
    std::string _restrictSource;
    std::set<char32_t> _listed;
    bool _exclude = false;
    int _maxChars = 0;
    bool _editable = true;
    bool _focused = false;
    Stage* _listeningStage = nullptr;
    LifeGuard _stageLife;  // the stage may go first
};

using TextInputPtr = std::shared_ptr<TextInput>;

}  // namespace plat
