#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"

namespace plat {

// A display object with children, drawn in order (the last on top).
class DisplayObjectContainer : public DisplayObject {
  public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    template <class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        addChildAt(child, static_cast<int>(_children.size()));
        return child;
    }
    // Containers that hold their children elsewhere (a scroller's content) redirect this.
    virtual void addChildAt(const DisplayObjectPtr& child, int index);
    // Returns the removed child (kept alive for the caller), or nullptr when it is not a child.
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void bringToFront(DisplayObject* child) { setChildIndex(child, numChildren() - 1); }
    int numChildren() const { return static_cast<int>(_children.size()); }
    // True for itself and every descendant.
    bool contains(const DisplayObject* object) const;
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    std::optional<Rectangle> contentBounds(const Matrix& toSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void dispose() override;
    void render(RenderSupport& support, double parentAlpha) override;

  protected:
    void notifyAddedToStage() override;
    void notifyRemovedFromStage() override;

  private:
    std::vector<DisplayObjectPtr> _children;
};

// The plain container the game builds its views from. It can clip its children to a
// rectangle of its own space; hits and bounds are cut to it too.
class Sprite : public DisplayObjectContainer {
  public:
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> r) { changeTo(_clipRect, r); }

    std::optional<Rectangle> contentBounds(const Matrix& toSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(RenderSupport& support, double parentAlpha) override;

  private:
    std::optional<Rectangle> _clipRect;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace plat
