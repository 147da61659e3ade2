#include "platform/text/TextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/display/RenderSupport.h"
#include "platform/text/FontRegistry.h"

namespace plat {

namespace {

int measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting with `lead`.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else if (c == '\n') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Greedy word wrap; a word wider than the line is broken (and `broke` set).
void wrapParagraph(TTF_Font* f, const std::string& para, double maxWidth, std::vector<std::string>& lines,
                   bool& broke) {
    if (maxWidth < 0 || measure(f, para) <= maxWidth) {
        lines.push_back(para);
        return;
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= para.size(); ++i)
        if (i == para.size() || para[i] == ' ') {
            words.push_back(para.substr(start, i - start));
            start = i + 1;
        }
    std::string current;
    bool hasCurrent = false;
    for (const std::string& word : words) {
        std::string candidate = hasCurrent ? current + " " + word : word;
        if (measure(f, candidate) <= maxWidth) {
            current = std::move(candidate);
            hasCurrent = true;
            continue;
        }
        if (hasCurrent) lines.push_back(current);
        current.clear();
        hasCurrent = false;
        if (measure(f, word) <= maxWidth) {
            current = word;
            hasCurrent = true;
            continue;
        }
        // Break the long word: after the last "/" or "?" that fits (a link reads in whole parts),
        // else after a "." "=" "&" or "-", else between characters; at least one character per line.
        std::string rest = word;
        auto lastFittingBreak = [&](std::string_view marks) {
            std::size_t cut = 0;
            for (std::size_t i = 0; i + 1 < rest.size(); ++i)
                if (marks.find(rest[i]) != std::string_view::npos && rest[i + 1] != '/' &&
                    measure(f, rest.substr(0, i + 1)) <= maxWidth)
                    cut = i + 1;
            return cut;
        };
        broke = true;
        while (measure(f, rest) > maxWidth) {
            std::size_t cut = lastFittingBreak("/?");
            if (cut == 0) cut = lastFittingBreak(".=&-");
            if (cut == 0) {
                std::size_t n = std::min(utf8Length(static_cast<unsigned char>(rest[0])), rest.size());
                while (n < rest.size()) {
                    std::size_t m =
                        std::min(utf8Length(static_cast<unsigned char>(rest[n])), rest.size() - n);
                    if (measure(f, rest.substr(0, n + m)) > maxWidth) break;
                    n += m;
                }
                cut = n;
            }
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
        }
        current = rest;
        hasCurrent = !rest.empty();
    }
    if (hasCurrent) lines.push_back(current);
}

// Alpha of `mask` moved by (dx, dy), box-blurred twice over `blur` pixels, scaled and clamped.
std::vector<float> effectLayer(const std::vector<float>& mask, int w, int h, int dx, int dy, double blur,
                               double strength, double alpha) {
    std::vector<float> a(mask.size(), 0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) a[y * w + x] = mask[sy * w + sx];
        }
    int r = static_cast<int>(std::lround(blur / 2));
    if (r > 0) {
        std::vector<float> tmp(a.size());
        const float norm = 1.f / (2 * r + 1);
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float s = 0;
                    for (int k = -r; k <= r; ++k) {
                        int xx = x + k;
                        if (xx >= 0 && xx < w) s += a[y * w + xx];
                    }
                    tmp[y * w + x] = s * norm;
                }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float s = 0;
                    for (int k = -r; k <= r; ++k) {
                        int yy = y + k;
                        if (yy >= 0 && yy < h) s += tmp[yy * w + x];
                    }
                    a[y * w + x] = s * norm;
                }
        }
    }
    for (auto& v : a) v = std::min(1.f, static_cast<float>(v * strength * alpha));
    return a;
}

struct Rgba {
    float r, g, b, a;
};

// Straight-alpha "over".
Rgba over(const Rgba& top, const Rgba& under) {
    float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

Rgba fromRgb(std::uint32_t rgb, float a) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}

}  // namespace

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color, bool bold)
    : _text(std::move(text)),
      _fontName(std::move(fontName)),
      _fontSize(fontSize),
      _color(color & 0xffffff),
      _bold(bold),
      _boxW(std::max(0.0, width)),
      _boxH(std::max(0.0, height)) {}

TextField::~TextField() = default;

void TextField::invalidate(bool relayout) {
    if (relayout) _layoutDirty = true;
    _rasterDirty = true;
    setRequiresRedraw();
}

void TextField::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    invalidate(true);
}

void TextField::setFontName(std::string name) {
    if (name == _fontName) return;
    _fontName = std::move(name);
    invalidate(true);
}

void TextField::setFontSize(double size) {
    if (size == _fontSize) return;
    _fontSize = size;
    invalidate(true);
}

void TextField::setColor(std::uint32_t rgb) {
    rgb &= 0xffffff;
    if (rgb == _color) return;
    _color = rgb;
    if (bakesColor())
        invalidate(false);
    else
        setRequiresRedraw();
}

void TextField::setBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    invalidate(true);
}

void TextField::setAutoSize(TextAutoSize mode) {
    if (mode == _autoSize) return;
    _autoSize = mode;
    invalidate(true);
}

void TextField::setAutoScale(bool on) {
    if (on == _autoScale) return;
    _autoScale = on;
    invalidate(true);
}

void TextField::setShadow(std::optional<TextShadow> s) {
    _shadow = s;
    invalidate(false);
}

void TextField::setGlow(std::optional<TextGlow> g) {
    _glow = g;
    invalidate(false);
}

double TextField::boxWidth() const {
    update();
    return _boxW;
}

double TextField::boxHeight() const {
    update();
    return _boxH;
}

void TextField::setWidth(double w) {
    double s = std::abs(scaleX());
    _boxW = std::max(0.0, s > 0 ? w / s : w);
    invalidate(true);
}

void TextField::setHeight(double h) {
    double s = std::abs(scaleY());
    _boxH = std::max(0.0, s > 0 ? h / s : h);
    invalidate(true);
}

TextField::Layout TextField::layoutAt(int size, double wrapWidth) const {
    Layout l;
    l.fontSize = size;
    bool synth = false;
    TTF_Font* f = FontRegistry::main().font(_fontName, _bold, size, &synth);
    if (!f || _text.empty()) return l;
    TTF_SetFontStyle(f, synth ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    for (const std::string& para : splitParagraphs(_text))
        wrapParagraph(f, para, wrapWidth, l.lines, l.brokeWord);
    l.lineSkip = TTF_FontLineSkip(f);
    l.fontHeight = TTF_FontHeight(f);
    for (auto& line : l.lines) {
        l.widths.push_back(measure(f, line));
        l.width = std::max(l.width, l.widths.back());
    }
    l.height = l.lines.empty() ? 0 : static_cast<int>(l.lines.size() - 1) * l.lineSkip + l.fontHeight;
    return l;
}

void TextField::update() const {
    if (_fontGeneration != FontRegistry::main().generation()) {
        _fontGeneration = FontRegistry::main().generation();
        _layoutDirty = true;
    }
    if (_layoutDirty) {
        double wrapWidth = wraps() ? std::max(1.0, _boxW - 2 * GUTTER) : -1;
        int size = std::max(1, static_cast<int>(std::lround(_fontSize)));
        Layout l = layoutAt(size, wrapWidth);
        if (_autoScale && _autoSize == TextAutoSize::None) {
            const double availW = _boxW - 2 * GUTTER, availH = _boxH - 2 * GUTTER;
            // Shrinking also keeps a word whole that would otherwise be broken across lines.
            while (size > 4 && (l.width > availW || l.height > availH || l.brokeWord))
                l = layoutAt(--size, wrapWidth);
        }
        _layout = std::move(l);
        if (_autoSize == TextAutoSize::Horizontal || _autoSize == TextAutoSize::Both)
            _boxW = _layout.width + 2 * GUTTER;
        if (_autoSize == TextAutoSize::Vertical || _autoSize == TextAutoSize::Both)
            _boxH = _layout.height + 2 * GUTTER;
        _layoutDirty = false;
        _rasterDirty = true;
    }
    if (!_rasterDirty) return;
    _rasterDirty = false;
    if (_page) _page->release();
    _page.reset();
    const Layout& l = _layout;
    if (l.lines.empty() || l.width <= 0) return;
    bool synth = false;
    TTF_Font* f = FontRegistry::main().font(_fontName, _bold, l.fontSize, &synth);
    if (!f) return;
    TTF_SetFontStyle(f, synth ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);

    int pad = 0;
    if (_shadow) pad = std::max(pad, static_cast<int>(std::ceil(_shadow->distance + _shadow->blur)) + 1);
    if (_glow) pad = std::max(pad, static_cast<int>(std::ceil(_glow->blur)) + 1);
    const int w = l.width + 2 * pad, h = l.height + 2 * pad;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return;
    std::vector<Rgba> px(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0});
    const std::uint32_t textRgb = bakesColor() ? _color : 0xffffff;
    const SDL_Color ink{static_cast<Uint8>(textRgb >> 16), static_cast<Uint8>(textRgb >> 8),
                        static_cast<Uint8>(textRgb), 255};
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        if (l.lines[i].empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, l.lines[i].c_str(), ink);
        if (!glyphs) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) continue;
        int x0 = pad;
        if (_hAlign == HAlign::Center) x0 += (l.width - l.widths[i]) / 2;
        if (_hAlign == HAlign::Right) x0 += l.width - l.widths[i];
        int y0 = pad + static_cast<int>(i) * l.lineSkip;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            int ty = y0 + y;
            if (ty < 0 || ty >= h) continue;
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                int tx = x0 + x;
                if (tx < 0 || tx >= w) continue;
                const Uint8* p = row + x * 4;
                Rgba top{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
                Rgba& dst = px[ty * w + tx];
                dst = over(top, dst);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    if (_shadow || _glow) {
        std::vector<float> mask(px.size());
        for (std::size_t i = 0; i < px.size(); ++i) mask[i] = px[i].a;
        std::vector<Rgba> under(px.size(), Rgba{0, 0, 0, 0});
        if (_shadow) {
            int dx = static_cast<int>(std::lround(std::cos(_shadow->angle) * _shadow->distance));
            int dy = static_cast<int>(std::lround(std::sin(_shadow->angle) * _shadow->distance));
            auto a = effectLayer(mask, w, h, dx, dy, _shadow->blur, _shadow->strength, _shadow->alpha);
            for (std::size_t i = 0; i < px.size(); ++i) under[i] = fromRgb(_shadow->color, a[i]);
        }
        if (_glow) {
            auto a = effectLayer(mask, w, h, 0, 0, _glow->blur, _glow->strength, _glow->alpha);
            for (std::size_t i = 0; i < px.size(); ++i)
                under[i] = over(fromRgb(_glow->color, a[i]), under[i]);
        }
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = over(px[i], under[i]);
    }
    SDL_LockSurface(out);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w; ++x) {
            const Rgba& c = px[y * w + x];
            row[x * 4 + 0] = static_cast<Uint8>(std::lround(c.r * 255));
            row[x * 4 + 1] = static_cast<Uint8>(std::lround(c.g * 255));
            row[x * 4 + 2] = static_cast<Uint8>(std::lround(c.b * 255));
            row[x * 4 + 3] = static_cast<Uint8>(std::lround(c.a * 255));
        }
    }
    SDL_UnlockSurface(out);
    _page = std::make_shared<TexturePage>(out, "text");
    _pad = pad;
}

Rectangle TextField::textBounds() const {
    update();
    const double availW = _boxW - 2 * GUTTER, availH = _boxH - 2 * GUTTER;
    double x = GUTTER, y = GUTTER;
    if (_hAlign == HAlign::Center) x += (availW - _layout.width) / 2;
    if (_hAlign == HAlign::Right) x += availW - _layout.width;
    if (_vAlign == VAlign::Center) y += (availH - _layout.height) / 2;
    if (_vAlign == VAlign::Bottom) y += availH - _layout.height;
    return {x, y, double(_layout.width), double(_layout.height)};
}

double TextField::shownFontSize() const {
    update();
    return _layout.fontSize;
}

int TextField::lineCount() const {
    update();
    return static_cast<int>(_layout.lines.size());
}

std::vector<std::string> TextField::lines() const {
    update();
    return _layout.lines;
}

std::shared_ptr<TexturePage> TextField::rasterised() const {
    update();
    return _page;
}

std::optional<Rectangle> TextField::contentBounds(const Matrix& toSpace) const {
    update();
    return toSpace.transformRect({0, 0, _boxW, _boxH});
}

DisplayObject* TextField::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    update();
    return Rectangle{0, 0, _boxW, _boxH}.contains(local.x, local.y) ? this : nullptr;
}

void TextField::render(RenderSupport& support, double parentAlpha) {
    update();
    if (!_page) return;
    Rectangle t = textBounds();
    Rectangle quad{t.x - _pad, t.y - _pad, double(_page->width()), double(_page->height())};
    // Text past the box (and its effects' margin) is cut off.
    Rectangle limit{-double(_pad), -double(_pad), _boxW + 2 * _pad, _boxH + 2 * _pad};
    double l = std::max(quad.x, limit.x), top = std::max(quad.y, limit.y);
    double r = std::min(quad.right(), limit.right()), b = std::min(quad.bottom(), limit.bottom());
    if (r <= l || b <= top) return;
    Rectangle local{l, top, r - l, b - top};
    Rectangle source{l - quad.x, top - quad.y, r - l, b - top};
    std::uint32_t tint = bakesColor() ? 0xffffff : _color;
    support.drawQuad(_page.get(), local, source, QuadColors{tint, tint, tint, tint}, parentAlpha * alpha());
}

void TextField::dispose() {
    if (_page) _page->release();
    _page.reset();
    DisplayObject::dispose();
}

bool TextField::getTweenValue(std::string_view property, double& out) const {
    if (property == "color") {
        out = _color;
        return true;
    }
    return DisplayObject::getTweenValue(property, out);
}

bool TextField::setTweenValue(std::string_view property, double value) {
    if (property == "color") {
        setColor(static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 0xffffffL)));
        return true;
    }
    return DisplayObject::setTweenValue(property, value);
}

}  // namespace plat
