#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/geom/Geometry.h"
#include "platform/tween/Tweenable.h"

namespace plat {

class DisplayObjectContainer;
class Stage;
class RenderSupport;

enum class BlendMode { Auto, Normal, Add, Multiply, Screen, None };

// A node of the display tree. Objects are held by shared_ptr (a container owns its children);
// the parent link is a plain pointer, cleared when the child leaves.
class DisplayObject : public EventDispatcher,
                      public Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
  public:
    static inline const std::string ADDED = "added";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED = "removed";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";

    DisplayObject() = default;
    ~DisplayObject() override;

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double v) { changeTo(_x, v); }
    void setY(double v) { changeTo(_y, v); }
    void setPosition(double px, double py) { changeTo(_x, px), changeTo(_y, py); }
    double pivotX() const { return _pivotX; }
    double pivotY() const { return _pivotY; }
    void setPivotX(double v) { changeTo(_pivotX, v); }
    void setPivotY(double v) { changeTo(_pivotY, v); }
    void setPivot(double px, double py) { changeTo(_pivotX, px), changeTo(_pivotY, py); }
    // Puts the pivot at the middle of the object's own bounds.
    void alignPivotCenter();
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double v) { changeTo(_scaleX, v); }
    void setScaleY(double v) { changeTo(_scaleY, v); }
    void setScale(double v) { changeTo(_scaleX, v), changeTo(_scaleY, v); }
    // Radians, clockwise; kept in [-pi, pi].
    double rotation() const { return _rotation; }
    void setRotation(double radians);
    double alpha() const { return _alpha; }
    void setAlpha(double v) { changeTo(_alpha, v < 0 ? 0 : (v > 1 ? 1 : v)); }
    bool visible() const { return _visible; }
    void setVisible(bool v) { changeTo(_visible, v); }
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode m) { changeTo(_blendMode, m); }

    // Size in the parent's space; setting it rescales the object (sized widgets such as
    // nine-slice images and text fields change their own size instead).
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // This object's own transform (pivot, scale, rotation, position).
    Matrix transformationMatrix() const;
    // From this object's space into `targetSpace` (nullptr: the root's space).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds in `targetSpace` (nullptr: the root's space; this: own space). An object without
    // content (an empty container) has an empty rectangle at its origin.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // Bounds of what this object draws, after `toSpace` (its own space to the target space);
    // nothing for an object without content. Containers unite their children.
    virtual std::optional<Rectangle> contentBounds(const Matrix& toSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The top-most visible, touchable object under a point given in this object's space.
    // Alpha does not matter: invisible touch areas at alpha 0 are hit.
    virtual DisplayObject* hitTest(Point local);

    DisplayObjectContainer* parent() const { return _parent; }
    // The top of this object's tree.
    DisplayObject* root();
    // The stage this object is on, or nullptr.
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    void removeFromParent(bool dispose = false);

    // Ends everything the platform runs on this object's behalf (its tweens, the delayed calls
    // and frame handlers it owns or is the life of, the timers it owns, its juggler entry) and
    // its listeners, and releases its resources; a container first disposes its children, so
    // the whole subtree stops. Subclasses release their own resources, then call the base.
    // Safe to call twice.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

    // Drawing (the renderer lives in the platform's rendering half).
    virtual void render(RenderSupport& support, double parentAlpha);
    // What this object draws changed: the stage it is on (if any) draws the next frame. Setters
    // call it; an object that draws state of its own calls it when that state changes.
    void setRequiresRedraw();

    bool getTweenValue(std::string_view property, double& out) const override;
    bool setTweenValue(std::string_view property, double value) override;

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

  protected:
    template <class T>
    void changeTo(T& field, T value) {
        if (field == value) return;
        field = value;
        setRequiresRedraw();
    }
    EventDispatcher* bubbleParent() const override;
    // Stage notices, sent to the whole subtree by the container that gained or lost it.
    virtual void notifyAddedToStage();
    virtual void notifyRemovedFromStage();

  private:
    friend class DisplayObjectContainer;
    friend class Stage;

    void endEverythingAimedAtThis();

    double _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true, _touchable = true, _disposed = false, _isStage = false;
    BlendMode _blendMode = BlendMode::Auto;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace plat
