#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Geometry.h"

namespace plat {

// What a frame is drawn through: the transform and blend state of the object being drawn.
// The renderer of the rendering half derives from it and adds the drawing calls.
class RenderSupport {
public:
    RenderSupport() { _matrices.push_back(Matrix{}); _blends.push_back(BlendMode::Normal); }
    virtual ~RenderSupport() = default;

    const Matrix& matrix() const { return _matrices.back(); }
    BlendMode blendMode() const { return _blends.back(); }

    // Enters a child: its transform goes before the current one; Auto keeps the parent's blend.
    void pushChild(const DisplayObject& child) {
        _matrices.push_back(child.transformationMatrix().then(_matrices.back()));
        _blends.push_back(child.blendMode() == BlendMode::Auto ? _blends.back() : child.blendMode());
    }
    void popChild() {
        if (_matrices.size() > 1) _matrices.pop_back();
        if (_blends.size() > 1) _blends.pop_back();
    }
    void resetState(const Matrix& root) {
        _matrices.assign(1, root);
        _blends.assign(1, BlendMode::Normal);
    }

    // Whether a rectangle in the current object's space may be seen (renderers cull with it).
    virtual bool isVisibleRect(const Rectangle&) const { return true; }

private:
    std::vector<Matrix> _matrices;
    std::vector<BlendMode> _blends;
};

}  // namespace plat
