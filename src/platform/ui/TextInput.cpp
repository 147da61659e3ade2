#include "platform/ui/TextInput.h"

#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/TouchEvent.h"

namespace plat {

namespace {
// Decodes UTF-8 into code points (a broken byte stands for itself).
std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = 1;
        char32_t cp = n == 1 ? c : (c & (0x7f >> n));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

constexpr unsigned kBackspace = 8, kEnter = 13;
}  // namespace

TextInput::TextInput(double width, double height, std::string fontName, double fontSize, std::uint32_t color)
    : _w(width), _h(height) {
    _field = std::make_shared<TextField>(width, height, "", std::move(fontName), fontSize, color);
    _field->setHAlign(HAlign::Center);
    _field->setVAlign(VAlign::Center);
    _field->setTouchable(false);
    addChild(_field);
    _caret = std::make_shared<Quad>(2, fontSize, color);
    _caret->setVisible(false);
    _caret->setTouchable(false);
    addChild(_caret);
    addEventListener(TouchEvent::TOUCH, this, &TextInput::onTouch);
    addEventListener(REMOVED_FROM_STAGE, this, &TextInput::onRemovedFromStage);
}

TextInput::~TextInput() {
    TextFocus::main().clear(this);
    if (_listeningStage && _stageLife.alive())
        _listeningStage->removeEventListener(TouchEvent::TOUCH, this, &TextInput::onStageTouch);
}

void TextInput::setText(std::string text) {
    if (text == _field->text()) return;
    _field->setText(std::move(text));
    updateCaret();
}

void TextInput::setRestrict(const std::string& restrict) {
    _restrictSource = restrict;
    _listed.clear();
    _exclude = false;
    std::u32string r = decode(restrict);
    std::size_t i = 0;
    if (!r.empty() && r[0] == U'^') {
        _exclude = true;
        i = 1;
    }
    while (i < r.size()) {
        char32_t c = r[i];
        if (c == U'\\' && i + 1 < r.size()) c = r[++i];
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            char32_t hi = r[i + 2];
            if (hi == U'\\' && i + 3 < r.size()) hi = r[++i + 2];
            for (char32_t k = std::min(c, hi); k <= std::max(c, hi); ++k) _listed.insert(k);
            i += 3;
        } else {
            _listed.insert(c);
            ++i;
        }
    }
}

bool TextInput::accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7f) return false;  // control characters never go in
    if (_restrictSource.empty()) return true;
    bool listed = _listed.count(c) != 0;
    return _exclude ? !listed : listed;
}

void TextInput::setEditable(bool on) {
    _editable = on;
    if (!on) clearFocus();
}

int TextInput::length() const {
    return static_cast<int>(decode(_field->text()).size());
}

bool TextInput::hasFocus() const {
    return _focused;
}

void TextInput::setFocus() {
    if (_focused || !_editable) return;
    TextFocus::main().set(this, this);
    _focused = true;
    if (Stage* s = stage()) {
        _listeningStage = s;
        _stageLife = LifeGuard(s);
        s->addEventListener(TouchEvent::TOUCH, this, &TextInput::onStageTouch);
    }
    updateCaret();
    dispatchEventWith(FOCUS_IN);
}

void TextInput::clearFocus() {
    TextFocus::main().clear(this);
}

void TextInput::focusLost() {
    if (!_focused) return;
    _focused = false;
    if (_listeningStage && _stageLife.alive())
        _listeningStage->removeEventListener(TouchEvent::TOUCH, this, &TextInput::onStageTouch);
    _listeningStage = nullptr;
    updateCaret();
    dispatchEventWith(FOCUS_OUT);
}

void TextInput::receiveText(const std::string& utf8) {
    if (!_focused || !_editable) return;
    std::string text = _field->text();
    int n = length();
    bool changed = false;
    for (char32_t c : decode(utf8)) {
        if (!accepts(c) || (_maxChars > 0 && n >= _maxChars)) continue;
        text += encode(c);
        ++n;
        changed = true;
    }
    if (!changed) return;
    _field->setText(std::move(text));
    updateCaret();
    dispatchEventWith(CHANGE);
}

void TextInput::receiveKey(unsigned keyCode) {
    if (!_focused) return;
    if (keyCode == kEnter) {
        clearFocus();
    } else if (keyCode == kBackspace && _editable) {
        std::u32string cps = decode(_field->text());
        if (cps.empty()) return;
        cps.pop_back();
        std::string text;
        for (char32_t c : cps) text += encode(c);
        _field->setText(std::move(text));
        updateCaret();
        dispatchEventWith(CHANGE);
    }
}

void TextInput::updateCaret() {
    _caret->setVisible(_focused);
    if (!_focused) return;
    Rectangle t = _field->textBounds();
    double h = _field->shownFontSize();
    _caret->setSize(2, h);
    _caret->setPosition(_field->text().empty() ? _w / 2 : t.right() + 1, (_h - h) / 2);
}

std::optional<Rectangle> TextInput::contentBounds(const Matrix& toSpace) const {
    return toSpace.transformRect({0, 0, _w, _h});
}

DisplayObject* TextInput::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    return Rectangle{0, 0, _w, _h}.contains(local.x, local.y) ? this : nullptr;
}

void TextInput::onTouch(TouchEvent& e) {
    if (_editable && e.endedOver(this)) setFocus();
}

void TextInput::onStageTouch(TouchEvent& e) {
    for (auto& t : e.touches())
        if (t->phase() == TouchPhase::Began && !t->isTouching(this)) {
            clearFocus();
            return;
        }
}

void TextInput::onRemovedFromStage(Event&) {
    clearFocus();
}

void TextInput::dispose() {
    clearFocus();
    Sprite::dispose();
}

}  // namespace plat
