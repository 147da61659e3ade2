#include "corvex/core/view/CorvexOverlay.h"

#include "corvex/core/view/StandInDialogVC.h"
#include "corvex/core/view/StandInSheetVC.h"
#include "platform/app/Application.h"
#include "platform/io/FramePump.h"

namespace qm {

namespace {

struct Layer : plat::Trackable {
    std::shared_ptr<plat::Sprite> sprite = std::make_shared<plat::Sprite>();
    std::weak_ptr<plat::Stage> stage;
    std::unique_ptr<plat::FramePump> pump;
};

Layer& state() {
    static Layer* layer = new Layer();  // kept to the end: views may be hidden during exit
    return *layer;
}

}  // namespace

std::shared_ptr<plat::Stage> CorvexOverlay::stage() {
    if (auto explicitStage = state().stage.lock()) return explicitStage;
    if (plat::Application* app = plat::Application::current(); app && app->isRunning())
        return app->sharedStage();
    return nullptr;
}

plat::Sprite& CorvexOverlay::layer() {
    return *state().sprite;
}

double CorvexOverlay::width() {
    auto s = stage();
    return s ? s->stageWidth() : 720;
}

double CorvexOverlay::height() {
    auto s = stage();
    return s ? s->stageHeight() : 960;
}

void CorvexOverlay::setStage(std::weak_ptr<plat::Stage> s) {
    state().stage = std::move(s);
}

void CorvexOverlay::keepOnTop() {
    Layer& l = state();
    auto s = stage();
    if (!s || l.sprite->numChildren() == 0) {
        if (l.pump) l.pump->detach();
        if (l.sprite->parent() && l.sprite->numChildren() == 0) l.sprite->removeFromParent();
        return;
    }
    if (l.sprite->parent() != s.get() || s->getChildIndex(l.sprite.get()) != s->numChildren() - 1)
        s->addChild(l.sprite);
    // Whatever the game adds to the stage later goes under the layer again on the next frame.
    if (!l.pump)
        l.pump = std::make_unique<plat::FramePump>(
            plat::Clock::main(), [] { keepOnTop(); }, &l);
    l.pump->ensure();
}

void CorvexOverlay::show(const plat::DisplayObjectPtr& view) {
    if (!view) return;
    layer().addChild(view);
    keepOnTop();
}

void CorvexOverlay::hide(plat::DisplayObject* view) {
    if (!view) return;
    if (view->parent() == &layer()) layer().removeChild(view, true);
    keepOnTop();
}

bool CorvexOverlay::isShowing(const plat::DisplayObject* view) {
    return view && view->parent() == &layer();
}

bool CorvexOverlay::back() {
    plat::Sprite& views = layer();
    for (int i = views.numChildren() - 1; i >= 0; --i) {
        // Held through the answer, which takes the view off the layer.
        plat::DisplayObjectPtr view = views.getChildAt(i);
        if (auto* sheet = dynamic_cast<StandInSheetVC*>(view.get())) {
            sheet->close();
            return true;
        }
        if (auto* dialog = dynamic_cast<StandInDialogVC*>(view.get())) {
            dialog->back();
            return true;
        }
    }
    return false;
}

void CorvexOverlay::reset() {
    Layer& l = state();
    l.sprite->removeChildren(true);
    l.sprite->removeFromParent();
    if (l.pump) l.pump->detach();
    l.stage.reset();
}

}  // namespace qm
