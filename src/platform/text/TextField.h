#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace plat {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Which sides of the box follow the text. Horizontal (and Both) set the text on one line.
enum class TextAutoSize { None, Horizontal, Vertical, Both };

// A shadow baked under the letters: offset `distance` pixels at `angle` (radians, clockwise from
// the x axis), blurred over `blur` pixels, its alpha raised `strength` times.
struct TextShadow {
    double distance = 2;
    double angle = 0.785398163;
    std::uint32_t color = 0x000000;
    double alpha = 0.5;
    double blur = 2;
    double strength = 1;

    static TextShadow slight() { return {}; }
    static TextShadow strong() { return TextShadow{4, 0.785398163, 0x000000, 0.85, 4, 2}; }
};

// A glow around the letters (not knocking them out).
struct TextGlow {
    std::uint32_t color = 0x000000;
    double alpha = 1;
    double blur = 3;
    double strength = 10;

    // A dark rim of about two pixels: light letters that read over busy art.
    static TextGlow outline(std::uint32_t color = 0x10213a) { return TextGlow{color, 1, 3, 10}; }
};

// Text in a box, in a registered TTF font. The box is what the field measures and is hit in;
// the text is aligned inside it (with a 2-pixel gutter) and wraps at its width unless the box
// grows sideways with the text. Shrink-to-fit lowers the size until the text fits the box.
// The text is rasterised once per change of text or style (effects are baked in then).
class TextField : public DisplayObject {
  public:
    static constexpr double GUTTER = 2;

    TextField(double width, double height, std::string text = {}, std::string fontName = "Verdana",
              double fontSize = 12, std::uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string name);
    double fontSize() const { return _fontSize; }
    void setFontSize(double size);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb);
    bool bold() const { return _bold; }
    void setBold(bool bold);
    HAlign hAlign() const { return _hAlign; }
    void setHAlign(HAlign a) {
        if (a != _hAlign) _hAlign = a, invalidate(false);
    }
    VAlign vAlign() const { return _vAlign; }
    void setVAlign(VAlign a) { changeTo(_vAlign, a); }
    TextAutoSize autoSize() const { return _autoSize; }
    void setAutoSize(TextAutoSize mode);
    // Shrink-to-fit.
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool on);
    const std::optional<TextShadow>& shadow() const { return _shadow; }
    void setShadow(std::optional<TextShadow> s);
    const std::optional<TextGlow>& glow() const { return _glow; }
    void setGlow(std::optional<TextGlow> g);

    // The box, unscaled.
    double boxWidth() const;
    double boxHeight() const;
    // Setting width or height sets the box (in the parent's space, so a scaled field keeps its scale).
    void setWidth(double w) override;
    void setHeight(double h) override;

    // Where the text lies inside the box, and the size it was set at (below fontSize() when shrunk).
    Rectangle textBounds() const;
    double shownFontSize() const;
    int lineCount() const;
    // The laid-out lines (after wrapping).
    std::vector<std::string> lines() const;
    // The rasterised text (nullptr for empty text or no font).
    std::shared_ptr<TexturePage> rasterised() const;

    std::optional<Rectangle> contentBounds(const Matrix& toSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // Adds "color" to the tweenable properties.
    bool getTweenValue(std::string_view property, double& out) const override;
    bool setTweenValue(std::string_view property, double value) override;

  private:
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int lineSkip = 0;
        int fontHeight = 0;
        int width = 0, height = 0;
        int fontSize = 0;
        bool brokeWord = false;  // a word wider than the line was broken
    };
    void invalidate(bool relayout);
    void update() const;
    Layout layoutAt(int size, double wrapWidth) const;
    bool wraps() const { return _autoSize == TextAutoSize::None || _autoSize == TextAutoSize::Vertical; }
    // Colour is multiplied in at draw time unless effects need it baked.
    bool bakesColor() const { return _shadow || _glow; }

    std::string _text, _fontName;
    double _fontSize;
    std::uint32_t _color;
    bool _bold;
    mutable double _boxW, _boxH;  // auto-size moves them when the layout is rebuilt
    HAlign _hAlign = HAlign::Center;
    VAlign _vAlign = VAlign::Center;
    TextAutoSize _autoSize = TextAutoSize::None;
    bool _autoScale = false;
    std::optional<TextShadow> _shadow;
    std::optional<TextGlow> _glow;

    // Cached results, rebuilt on demand.
    mutable bool _layoutDirty = true, _rasterDirty = true;
    mutable Layout _layout;
    mutable std::shared_ptr<TexturePage> _page;
    mutable int _pad = 0;
    mutable std::uint64_t _fontGeneration = ~std::uint64_t(0);
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace plat
