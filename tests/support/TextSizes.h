#pragma once

// The texts a player sees on the stage that are drawn smaller than a size, in pixels of the
// 720-wide design: each as "<text>" at <size>.

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"

namespace qmtest {

inline void collectSmallTexts(const plat::DisplayObject& o, double alpha, double minSize,
                              std::vector<std::string>& out) {
    if (!o.visible()) return;
    alpha *= o.alpha();
    if (alpha < 0.5) return;  // faded out, or on its way in
    if (auto* text = dynamic_cast<const plat::TextField*>(&o)) {
        if (text->text().empty()) return;
        const plat::Point a = text->localToGlobal({0, 0}), b = text->localToGlobal({0, 1});
        const double shown = text->shownFontSize() * std::hypot(b.x - a.x, b.y - a.y);
        if (shown < minSize) out.push_back("\"" + text->text() + "\" at " + std::to_string(shown));
        return;
    }
    if (auto* c = dynamic_cast<const plat::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) collectSmallTexts(*c->getChildAt(i), alpha, minSize, out);
}

inline std::vector<std::string> smallTexts(const plat::DisplayObject& root, double minSize = 15.5) {
    std::vector<std::string> out;
    collectSmallTexts(root, 1, minSize, out);
    return out;
}

}  // namespace qmtest
