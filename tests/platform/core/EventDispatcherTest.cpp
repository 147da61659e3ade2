#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Log.h"

using namespace plat;

namespace {

struct NumberEvent : Event {
    NumberEvent(std::string type, int v) : Event(std::move(type)), value(v) {}
    int value;
};

struct Listener : Trackable {
    std::vector<int> got;
    void onNumber(NumberEvent& e) { got.push_back(e.value); }
};

TEST(EventDispatcher, DuplicateAddAndMissingRemoveAreNoOps) {
    EventDispatcher bus;
    Listener l;
    bus.addEventListener("n", &l, &Listener::onNumber);
    bus.addEventListener("n", &l, &Listener::onNumber);
    bus.removeEventListener("other", &l, &Listener::onNumber);
    NumberEvent e("n", 7);
    bus.dispatchEvent(e);
    EXPECT_EQ(l.got, std::vector<int>{7});
    bus.removeEventListener("n", &l, &Listener::onNumber);
    bus.removeEventListener("n", &l, &Listener::onNumber);
    bus.dispatchEvent(e);
    EXPECT_EQ(l.got, std::vector<int>{7});
}

TEST(EventDispatcher, ReentrantDispatchWithChangesDuringDispatch) {
    EventDispatcher bus;
    std::vector<std::string> calls;
    auto keyA = ListenerKey::named(&bus, "a"), keyB = ListenerKey::named(&bus, "b"),
         keyC = ListenerKey::named(&bus, "c"), keyLate = ListenerKey::named(&bus, "late");
    bus.addEventListener("go", keyA, [&](Event&) {
        calls.push_back("a");
        bus.removeEventListener("go", keyA);  // removes itself
        bus.removeEventListener("go", keyB);  // and a later one: not called any more
        bus.addEventListener("go", keyLate, [&](Event&) { calls.push_back("late"); });
        bus.dispatchEventWith("inner");
    });
    bus.addEventListener("go", keyB, [&](Event&) { calls.push_back("b"); });
    bus.addEventListener("go", keyC, [&](Event&) { calls.push_back("c"); });
    bus.addEventListener("inner", ListenerKey::named(&bus, "i"), [&](Event&) { calls.push_back("inner"); });
    bus.dispatchEventWith("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "inner", "c"}));
    calls.clear();
    bus.dispatchEventWith("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));
}

TEST(EventDispatcher, ListenerOfAGoneOwnerIsSkippedAndWrongClassIsDropped) {
    EventDispatcher bus;
    auto l = std::make_unique<Listener>();
    bus.addEventListener("n", l.get(), &Listener::onNumber);
    Log::Capture cap;
    Event plain("n");
    bus.dispatchEvent(plain);  // the method wants a NumberEvent
    EXPECT_TRUE(l->got.empty());
    EXPECT_TRUE(cap.contains("\"n\" dropped"));
    l.reset();
    NumberEvent e("n", 1);
    bus.dispatchEvent(e);  // must not touch the freed listener
}

struct Node : EventDispatcher {
    Node* up = nullptr;
    EventDispatcher* bubbleParent() const override { return up; }
};

TEST(EventDispatcher, BubblingReachesAncestorsUntilStopped) {
    Node root, mid, leaf;
    mid.up = &root;
    leaf.up = &mid;
    std::vector<std::string> seen;
    root.addEventListener("b", ListenerKey::named(&root, "r"), [&](Event& e) {
        seen.push_back("root");
        EXPECT_EQ(e.target(), &leaf);
    });
    mid.addEventListener("b", ListenerKey::named(&mid, "m"), [&](Event& e) {
        seen.push_back("mid");
        if (seen.size() > 2) e.stopPropagation();
    });
    leaf.dispatchEventWith("b", true);
    leaf.dispatchEventWith("b", false);
    leaf.dispatchEventWith("b", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"mid", "root", "mid"}));
}

TEST(EventDispatcher, PreventDefaultOnlyOnCancelableEvents) {
    EventDispatcher bus;
    bus.addEventListener("k", ListenerKey::named(&bus, "x"), [](Event& e) { e.preventDefault(); });
    Event cancelable("k", false, true), plain("k");
    EXPECT_FALSE(bus.dispatchEvent(cancelable));
    EXPECT_TRUE(bus.dispatchEvent(plain));
}

}  // namespace
