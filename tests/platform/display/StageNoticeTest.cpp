#include <gtest/gtest.h>

#include "platform/display/Stage.h"

using namespace plat;

namespace {

// A child added by its parent's own "addedToStage" handler hears the notice once.
TEST(StageNoticeTest, ChildAddedFromAnAddedToStageHandlerIsToldOnce) {
    auto stage = std::make_shared<Stage>(720, 1280);
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    int childNotices = 0;
    child->addEventListener(DisplayObject::ADDED_TO_STAGE, ListenerKey::named(child.get(), "n"),
                            [&](Event&) { ++childNotices; });
    parent->addEventListener(DisplayObject::ADDED_TO_STAGE, ListenerKey::named(parent.get(), "add"),
                             [&](Event&) { parent->addChild(child); });
    stage->addChild(parent);
    EXPECT_EQ(childNotices, 1);
    EXPECT_TRUE(child->onStage());
}

}  // namespace
