#pragma once

#include <deque>

#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"

namespace plat {

class TouchEvent;

// A clipped view onto larger content, scrolled by position (settable and tweenable as
// "horizontalScrollPosition" / "verticalScrollPosition") and by dragging on enabled axes.
// Dragging stops at the content's edges (no elastic edges) and may go on for a moment after
// the finger lifts. An axis switched off during a drag stops following the finger at once.
// Children given to addChild go into the scrolled content.
class ScrollContainer : public Sprite {
  public:
    static inline const std::string SCROLL = "scroll";
    // Movement (stage units) before a touch counts as a drag rather than a tap.
    static constexpr double DRAG_THRESHOLD = 8;

    ScrollContainer(double width = 0, double height = 0);
    ~ScrollContainer() override;

    const SpritePtr& content() const { return _content; }
    void addChildAt(const DisplayObjectPtr& child, int index) override;

    double viewWidth() const { return _viewW; }
    double viewHeight() const { return _viewH; }
    void setSize(double width, double height);
    // Width and height set the view (in the parent's space), not the scale.
    void setWidth(double w) override;
    void setHeight(double h) override;

    double horizontalScrollPosition() const { return _h; }
    double verticalScrollPosition() const { return _v; }
    // Taken as given (not clamped); stops a running throw.
    void setHorizontalScrollPosition(double v);
    void setVerticalScrollPosition(double v);
    // How far the content reaches past the view (0 when it fits).
    double maxHorizontalScrollPosition() const;
    double maxVerticalScrollPosition() const;

    bool horizontalScrollEnabled() const { return _hEnabled; }
    bool verticalScrollEnabled() const { return _vEnabled; }
    void setHorizontalScrollEnabled(bool on);
    void setVerticalScrollEnabled(bool on);
    double scrollStep() const { return _step; }
    void setScrollStep(double step) { _step = step; }
    // Whether a drag carries on after the finger lifts.
    bool throwEnabled() const { return _throwEnabled; }
    void setThrowEnabled(bool on) { _throwEnabled = on; }
    bool isDragging() const { return _dragging; }
    bool isThrowing() const { return _throwHandler != 0; }
    void stopScrolling();

    std::optional<Rectangle> contentBounds(const Matrix& toSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void dispose() override;

    bool getTweenValue(std::string_view property, double& out) const override;
    bool setTweenValue(std::string_view property, double value) override;

  private:
    void onTouch(TouchEvent& e);
    void place(double h, double v);
    void startThrow();
    void stepThrow(double ms);
    void stopThrow();

    SpritePtr _content;
    double _viewW, _viewH;
    double _h = 0, _v = 0;
    bool _hEnabled = false, _vEnabled = true, _throwEnabled = true;
    double _step = 0;
    int _touchId = -1;
    bool _dragging = false;
    Point _startGlobal;
    struct Sample {
        double time, dx, dy;
    };
    std::deque<Sample> _samples;
    double _velX = 0, _velY = 0;  // px per ms, in content units
    CallId _throwHandler = 0;
};

using ScrollContainerPtr = std::shared_ptr<ScrollContainer>;

}  // namespace plat
