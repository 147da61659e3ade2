#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"

namespace plat {

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : _children) c->_parent = nullptr;
}

void DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child || child.get() == this) return;
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this)) {
        Log::line("addChild: an object cannot be added inside itself");
        return;
    }
    DisplayObjectPtr keep = child;  // survives its removal from the old parent
    if (child->_parent == this) {
        setChildIndex(child.get(), index);
        return;
    }
    if (child->_parent) child->_parent->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, keep);
    keep->_parent = this;
    setRequiresRedraw();
    keep->dispatchEventWith(ADDED, true);
    if (onStage() && keep->_parent == this) keep->notifyAddedToStage();
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObjectPtr child = _children[index];
    child->dispatchEventWith(REMOVED, true);
    bool wasOnStage = onStage();
    if (wasOnStage && child->_parent == this) child->notifyRemovedFromStage();
    // Handlers may have moved the child already.
    index = getChildIndex(child.get());
    if (index >= 0) {
        // Drawn once more without it.
        setRequiresRedraw();
        _children.erase(_children.begin() + index);
        child->_parent = nullptr;
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!_children.empty()) removeChildAt(numChildren() - 1, dispose);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0) index += numChildren();
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : _children)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    DisplayObjectPtr keep = _children[old];
    _children.erase(_children.begin() + old);
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, keep);
    if (index != old) setRequiresRedraw();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

std::optional<Rectangle> DisplayObjectContainer::contentBounds(const Matrix& toSpace) const {
    std::optional<Rectangle> r;
    for (auto& c : _children) {
        auto b = c->contentBounds(c->transformationMatrix().then(toSpace));
        if (!b) continue;  // empty containers add nothing
        if (!r) {
            r = b;
        } else {
            double l = std::min(r->x, b->x), t = std::min(r->y, b->y);
            double rr = std::max(r->right(), b->right()), bb = std::max(r->bottom(), b->bottom());
            r = Rectangle{l, t, rr - l, bb - t};
        }
    }
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* c = _children[i].get();
        if (!c->visible() || !c->touchable()) continue;
        // Scaled to nothing it covers nothing (and its transform has no inverse).
        if (c->scaleX() == 0 || c->scaleY() == 0) continue;
        Point inChild = c->transformationMatrix().inverted().transform(local);
        if (DisplayObject* hit = c->hitTest(inChild)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::dispose() {
    if (isDisposed()) return;
    // Children first, on a copy: a child's dispose may touch this list.
    auto kids = _children;
    for (auto& c : kids) c->dispose();
    DisplayObject::dispose();
}

namespace {
Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}
}  // namespace

std::optional<Rectangle> Sprite::contentBounds(const Matrix& toSpace) const {
    auto b = DisplayObjectContainer::contentBounds(toSpace);
    if (!b || !_clipRect) return b;
    return intersect(*b, toSpace.transformRect(*_clipRect));
}

DisplayObject* Sprite::hitTest(Point local) {
    if (_clipRect && !_clipRect->contains(local.x, local.y)) return nullptr;
    return DisplayObjectContainer::hitTest(local);
}

void Sprite::render(RenderSupport& support, double parentAlpha) {
    if (!_clipRect) {
        DisplayObjectContainer::render(support, parentAlpha);
        return;
    }
    if (_clipRect->isEmpty()) return;
    support.pushClipRect(*_clipRect);
    DisplayObjectContainer::render(support, parentAlpha);
    support.popClipRect();
}

void DisplayObjectContainer::render(RenderSupport& support, double parentAlpha) {
    double a = parentAlpha * alpha();
    // A copy keeps the children alive should drawing code change the list; the copies' lists
    // are kept, one per depth of the tree, so a frame allocates none.
    static std::vector<std::vector<DisplayObjectPtr>> lists;
    static std::size_t depth = 0;
    if (lists.size() <= depth) lists.resize(depth + 1);
    std::vector<DisplayObjectPtr> kids;
    kids.swap(lists[depth]);
    kids.assign(_children.begin(), _children.end());
    ++depth;
    for (auto& c : kids) {
        if (!c->visible() || c->alpha() <= 0 || c->scaleX() == 0 || c->scaleY() == 0) continue;
        support.pushChild(*c);
        c->render(support, a);
        support.popChild();
    }
    --depth;
    kids.clear();
    kids.swap(lists[depth]);
}

void DisplayObjectContainer::notifyAddedToStage() {
    // Children that our own handlers add are told by addChild, so take the list first.
    auto kids = _children;
    DisplayObject::notifyAddedToStage();
    for (auto& c : kids)
        if (c->parent() == this && onStage()) c->notifyAddedToStage();
}

void DisplayObjectContainer::notifyRemovedFromStage() {
    DisplayObject::notifyRemovedFromStage();
    auto kids = _children;
    for (auto& c : kids)
        if (c->parent() == this) c->notifyRemovedFromStage();
}

}  // namespace plat
