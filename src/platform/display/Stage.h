#pragma once

#include <functional>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace plat {

// Hears every object that enters or leaves the stage (the mediator map).
class StageObserver {
  public:
    virtual ~StageObserver() = default;
    virtual void objectAddedToStage(DisplayObject& object) = 0;
    virtual void objectRemovedFromStage(DisplayObject& object) = 0;
};

// The root of the display tree, sized in design units.
class Stage : public DisplayObjectContainer {
  public:
    Stage(double width, double height) : _stageWidth(width), _stageHeight(height) { _isStage = true; }
    ~Stage() override;

    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    void setStageSize(double w, double h) { changeTo(_stageWidth, w), changeTo(_stageHeight, h); }
    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { changeTo(_color, rgb); }

    // Something on the stage changed since the last frame drawn (the frame loop skips drawing
    // otherwise). The stage starts out needing a frame.
    bool requiresRedraw() const { return _requiresRedraw; }
    void setRequiresRedraw() { _requiresRedraw = true; }
    // The frame loop drew what is there.
    void clearRequiresRedraw() { _requiresRedraw = false; }

    void addObserver(StageObserver* o);
    void removeObserver(StageObserver* o);

    // The stage hits itself where no child is hit, so touches always find a target.
    DisplayObject* hitTest(Point local) override;

  private:
    friend class DisplayObject;
    friend class DisplayObjectContainer;
    void announceAdded(DisplayObject& o);
    void announceRemoved(DisplayObject& o);

    double _stageWidth, _stageHeight;
    unsigned _color = 0x000000;
    bool _requiresRedraw = true;
    std::vector<StageObserver*> _observers;
};

}  // namespace plat
