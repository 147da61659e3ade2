#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Geometry.h"

namespace plat {

class TexturePage;

// Corner colours of a quad, 0xRRGGBB, in the order top-left, top-right, bottom-right, bottom-left.
using QuadColors = std::array<std::uint32_t, 4>;

// What a frame is drawn through: the transform and blend state of the object being drawn, and
// the drawing calls display objects make. The SDL renderer derives from it; tests may derive
// a recorder.
class RenderSupport {
  public:
    RenderSupport() {
        _matrices.push_back(Matrix{});
        _blends.push_back(BlendMode::Normal);
    }
    virtual ~RenderSupport() = default;

    const Matrix& matrix() const { return _matrices.back(); }
    BlendMode blendMode() const { return _blends.back(); }

    // Enters a child: its transform goes before the current one; Auto keeps the parent's blend.
    void pushChild(const DisplayObject& child) {
        _matrices.push_back(child.transformationMatrix().then(_matrices.back()));
        _blends.push_back(child.blendMode() == BlendMode::Auto ? _blends.back() : child.blendMode());
    }
    // Enters a space placed by `m` inside the current one (scrolled content, offsets).
    void pushMatrix(const Matrix& m) {
        _matrices.push_back(m.then(_matrices.back()));
        _blends.push_back(_blends.back());
    }
    void popChild() {
        if (_matrices.size() > 1) _matrices.pop_back();
        if (_blends.size() > 1) _blends.pop_back();
    }
    void popMatrix() { popChild(); }
    void resetState(const Matrix& root) {
        _matrices.assign(1, root);
        _blends.assign(1, BlendMode::Normal);
    }

    // Whether a rectangle in the current object's space may be seen (renderers cull with it).
    virtual bool isVisibleRect(const Rectangle&) const { return true; }

    // One textured (page given) or flat (page null) quad: `local` in the current object's space,
    // `source` in page pixels, corner colours multiplied in, and the object's accumulated alpha.
    virtual void drawQuad(TexturePage* page, const Rectangle& local, const Rectangle& source,
                          const QuadColors& colors, double alpha) {
        (void)page, (void)local, (void)source, (void)colors, (void)alpha;
    }
    // Clipping to a rectangle of the current space, nested clips intersect.
    virtual void pushClipRect(const Rectangle& local) { (void)local; }
    virtual void popClipRect() {}

  private:
    std::vector<Matrix> _matrices;
    std::vector<BlendMode> _blends;
};

}  // namespace plat
