#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "controls/BuyPowerupButton.h"
#include "controls/IconButton.h"
#include "controls/PowerUpButton.h"
#include "controls/StateButton.h"
#include "controls/StoreButton.h"
#include "controls/SwitchButton.h"
#include "controls/ToggleButton.h"
#include "platform/display/Image.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "platform/text/TextField.h"
#include "platform/tween/TweenEngine.h"

using namespace qm;
using plat::testing::Harness;

namespace {

plat::TexturePtr tex(const std::string& name, int w = 120, int h = 60) {
    return plat::Texture::solid(w, h, 0x3366ccff, name);
}

struct ControlsTest : ::testing::Test {
    void SetUp() override { testsupport::registerGameFonts(); }

    // Puts the control at (100, 100) on the stage and counts its "triggered".
    void place(const std::shared_ptr<ButtonBase>& control) {
        control->setPosition(100, 100);
        h.stage().addChild(control);
        control->addEventListener(ButtonBase::TRIGGERED, plat::ListenerKey::named(this, "t"),
                                  [this](plat::Event& e) {
                                      EXPECT_EQ(e.currentTarget(), current);
                                      ++triggered;
                                  });
        current = control.get();
    }
    double midX(const ButtonBase& b) const { return b.x() + b.width() / 2; }
    double midY(const ButtonBase& b) const { return b.y() + b.height() / 2; }

    Harness h{Harness::Options{720, 1280, 720}};
    ButtonBase* current = nullptr;
    int triggered = 0;
};

struct Maker {
    const char* name;
    std::function<std::shared_ptr<ButtonBase>()> make;
};

const std::vector<Maker>& makers() {
    static const std::vector<Maker> all{
        {"StateButton", [] { return std::make_shared<StateButton>(tex("up"), "Ok"); }},
        {"IconButton",
         [] { return std::make_shared<IconButton>(tex("bg"), tex("icon", 40, 40), tex("bg2")); }},
        {"ToggleButton",
         [] {
             return std::make_shared<ToggleButton>(tex("bg"), tex("on", 30, 30), tex("off", 30, 30), "Sound",
                                                   1);
         }},
        {"StoreButton",
         [] {
             return std::make_shared<StoreButton>(tex("bg"), tex("coin", 20, 20), "GET 5x", "5.99", "EUR",
                                                  nullptr, "", nullptr, "", true, tex("video", 30, 30));
         }},
        {"PowerUpButton",
         [] {
             return std::make_shared<PowerUpButton>(tex("node", 100, 100), tex("icon", 64, 64), nullptr,
                                                    tex("plus", 36, 36), tex("nodeon", 100, 100));
         }},
        {"BuyPowerupButton",
         [] { return std::make_shared<BuyPowerupButton>(tex("bg"), tex("coin", 30, 30), "Buy for", 5); }},
        {"SwitchButton", [] { return std::make_shared<SwitchButton>(tex("on"), tex("off")); }},
    };
    return all;
}

TEST_F(ControlsTest, EachControlTriggersOnATapThatEndsOnItAndOnlyWhileEnabled) {
    for (const Maker& m : makers()) {
        SCOPED_TRACE(m.name);
        triggered = 0;
        auto c = m.make();
        place(c);
        const double x = midX(*c), y = midY(*c);

        h.tap(x, y);
        EXPECT_EQ(triggered, 1) << "a tap on it";

        // Pressed, slid off and released elsewhere: no tap.
        h.touchBegin(x, y);
        EXPECT_TRUE(c->isPressed());
        h.touchMove(x, y + 400);
        EXPECT_FALSE(c->isPressed()) << "lets go when the finger slides off";
        h.touchEnd(x, y + 400);
        EXPECT_EQ(triggered, 1);

        // Slid off and back on: still a tap.
        h.touchBegin(x, y);
        h.touchMove(x, y + 400);
        h.touchMove(x, y);
        EXPECT_TRUE(c->isPressed());
        h.touchEnd(x, y);
        EXPECT_EQ(triggered, 2);

        // A touch that began elsewhere and ends on it is not its tap.
        h.touchBegin(x, y + 400);
        h.touchEnd(x, y);
        EXPECT_EQ(triggered, 2);

        c->setEnabled(false);
        h.tap(x, y);
        c->trigger();
        EXPECT_EQ(triggered, 2) << "disabled";
        EXPECT_FALSE(c->isPressed());

        c->setEnabled(true);
        h.tap(x, y);
        EXPECT_EQ(triggered, 3) << "enabled again";

        // Disabled while held: the release does nothing.
        h.touchBegin(x, y);
        c->setEnabled(false);
        EXPECT_FALSE(c->isPressed());
        h.touchEnd(x, y);
        EXPECT_EQ(triggered, 3);

        // Pressed while disabled and released after it is enabled again: that touch was ignored.
        h.touchBegin(x, y);
        c->setEnabled(true);
        h.touchMove(x + 1, y);
        EXPECT_FALSE(c->isPressed());
        h.touchEnd(x + 1, y);
        EXPECT_EQ(triggered, 3);
        h.tap(x, y);
        EXPECT_EQ(triggered, 4) << "the next tap counts";
        // Held through a disable and an enable: the press was dropped with the disable.
        h.touchBegin(x, y);
        c->setEnabled(false);
        c->setEnabled(true);
        h.touchEnd(x, y);
        EXPECT_EQ(triggered, 4);
        c->removeFromParent(true);
    }
}

TEST_F(ControlsTest, AHandlerMayDropTheControlItWasTriggeredBy) {
    auto holder = std::make_shared<plat::Sprite>();
    h.stage().addChild(holder);
    auto b = std::make_shared<StateButton>(tex("up"));
    b->setPosition(100, 100);
    holder->addChild(b);
    bool ran = false;
    b->addEventListener(ButtonBase::TRIGGERED, plat::ListenerKey::named(this, "drop"), [&](plat::Event&) {
        ran = true;
        holder->removeChildren(true);
    });
    std::weak_ptr<StateButton> weak = b;
    b.reset();
    h.tap(160, 130);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ControlsTest, StateButtonShowsItsStates) {
    auto up = tex("up"), down = tex("down"), third = tex("third"), greyed = tex("greyed");
    {
        StateButton alone(up);
        EXPECT_EQ(alone.text(), "");
        EXPECT_EQ(alone.fontName(), GameConfig::MAIN_FONT);
        EXPECT_FALSE(alone.flag());
    }
    auto b = std::make_shared<StateButton>(up, "PLAY", nullptr, down, greyed, true);
    EXPECT_EQ(b->text(), "PLAY");
    EXPECT_TRUE(b->flag());
    place(b);
    EXPECT_EQ(b->shownTexture(), up);
    h.touchBegin(150, 120);
    EXPECT_EQ(b->shownTexture(), down);
    h.touchEnd(150, 120);
    EXPECT_EQ(b->shownTexture(), up);
    b->setEnabled(false);
    EXPECT_EQ(b->shownTexture(), greyed);
    b->setEnabled(true);
    EXPECT_EQ(b->shownTexture(), up);

    // The factory's form: the third texture stands in for the missing down texture.
    auto f = std::make_shared<StateButton>(up, "", third);
    place(f);
    h.touchBegin(150, 120);
    EXPECT_EQ(f->shownTexture(), third);
    h.touchEnd(150, 120);

    // Without a pressed texture the up texture darkens, keeping the tint's hue.
    auto t = std::make_shared<StateButton>(up, "FindPath");
    t->setTextureTint(0xff0000);
    place(t);
    auto skin = std::dynamic_pointer_cast<plat::Image>(t->getChildAt(0));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->color(), 0xff0000u);
    h.touchBegin(150, 120);
    EXPECT_EQ(t->shownTexture(), up);
    EXPECT_EQ(skin->color() & 0x00ffff, 0u);
    EXPECT_LT(skin->color(), 0xff0000u);
    h.touchEnd(150, 120);
    EXPECT_EQ(skin->color(), 0xff0000u);
}

TEST_F(ControlsTest, StateButtonCaptionFollowsItsFontAndMargin) {
    auto up = tex("blueButton", 340, 130);
    StateButton b(up, "PLAY");
    b.setFontName(GameConfig::MAIN_FONT);
    b.setFontSize(80);
    b.setFontColor(0x38B45B);
    b.setMargin(10);
    EXPECT_EQ(b.fontSize(), 80);
    EXPECT_EQ(b.fontColor(), 0x38B45Bu);
    EXPECT_EQ(b.caption()->color(), 0x38B45Bu);
    EXPECT_DOUBLE_EQ(b.caption()->boxWidth(), 320);
    b.setText("A much longer caption than fits");
    b.setMargin(10);
    EXPECT_EQ(b.text(), "A much longer caption than fits");
    // The caption shrinks to stay on the button.
    EXPECT_LE(b.caption()->textBounds().width, 320);
    EXPECT_LT(b.caption()->shownFontSize(), 80);
    EXPECT_DOUBLE_EQ(b.width(), 340);
}

TEST_F(ControlsTest, ToggleButtonFlipsBeforeTriggered) {
    auto on = tex("Sound-on", 70, 70), off = tex("Sound-off", 70, 70);
    auto t = std::make_shared<ToggleButton>(tex("bg", 340, 120), on, off, "Sound", 0);
    EXPECT_EQ(t->volume(), 0u);
    EXPECT_EQ(t->icon()->texture(), off);
    EXPECT_EQ(t->caption()->text(), "Sound");
    std::vector<unsigned> seenInside;
    t->addEventListener(ButtonBase::TRIGGERED, plat::ListenerKey::named(this, "v"),
                        [&](plat::Event&) { seenInside.push_back(t->volume()); });
    place(t);
    h.tap(midX(*t), midY(*t));
    EXPECT_EQ(t->icon()->texture(), on);
    h.tap(midX(*t), midY(*t));
    EXPECT_EQ(t->icon()->texture(), off);
    EXPECT_EQ(seenInside, (std::vector<unsigned>{1, 0}));
    // A touch that ends off it flips nothing.
    h.touchBegin(midX(*t), midY(*t));
    h.touchEnd(midX(*t), midY(*t) + 500);
    EXPECT_EQ(t->volume(), 0u);
    t->setEnabled(false);
    h.tap(midX(*t), midY(*t));
    EXPECT_EQ(t->volume(), 0u);
    EXPECT_EQ(triggered, 2);
}

TEST_F(ControlsTest, IconButtonCentresItsIconAndShowsThePressedBackground) {
    auto bg = tex("button_bg_1", 130, 130), bg2 = tex("button_bg_2", 130, 130);
    auto b = std::make_shared<IconButton>(bg, tex("home_icon", 84, 84), bg2);
    EXPECT_DOUBLE_EQ(b->icon()->x(), 23);
    EXPECT_DOUBLE_EQ(b->width(), 130);
    place(b);
    const double restY = b->icon()->y();
    h.touchBegin(160, 160);
    EXPECT_EQ(b->shownBackground(), bg2);
    EXPECT_GT(b->icon()->y(), restY) << "the icon goes down with the face";
    h.touchEnd(160, 160);
    EXPECT_EQ(b->shownBackground(), bg);
    EXPECT_DOUBLE_EQ(b->icon()->y(), restY);
}

TEST_F(ControlsTest, AVideoOfferShowsNoPrice) {
    auto video = tex("store_button_video", 72, 72);
    StoreButton offer(tex("popup_button_bg1", 340, 120), tex("Coin-small", 48, 48), "GET 5x", "5.99", "EUR",
                      nullptr, "", nullptr, "", true, video);
    EXPECT_TRUE(offer.isVideo());
    EXPECT_EQ(offer.textField()->text(), "GET 5x");
    EXPECT_EQ(offer.priceField(), nullptr);
    ASSERT_NE(offer.videoIcon(), nullptr);
    EXPECT_EQ(offer.videoIcon()->texture(), video);
    for (const auto& child : offer.children())
        if (auto t = std::dynamic_pointer_cast<plat::TextField>(child)) {
            EXPECT_EQ(t->text().find("5.99"), std::string::npos);
            EXPECT_EQ(t->text().find("EUR"), std::string::npos);
        }

    // A paid offer shows its price and unit, and its decorations.
    StoreButton paid(tex("popup_button_bg1", 340, 120), tex("Coin-small", 48, 48), "100 coins", "0.99", "EUR",
                     tex("badge", 60, 40), "BEST", nullptr, "", false, video);
    ASSERT_NE(paid.priceField(), nullptr);
    EXPECT_EQ(paid.priceField()->text(), "0.99 EUR");
    EXPECT_EQ(paid.videoIcon(), nullptr);
    bool badgeText = false;
    for (const auto& child : paid.children())
        if (auto t = std::dynamic_pointer_cast<plat::TextField>(child)) badgeText |= t->text() == "BEST";
    EXPECT_TRUE(badgeText);
}

TEST_F(ControlsTest, PowerUpSlotTakesItsRecordCountAndIcon) {
    auto first = std::make_shared<PowerUpDataVO>();
    auto slot = std::make_shared<PowerUpButton>(tex("powernode", 100, 100), tex("4way_Small", 64, 64), first,
                                                tex("powerup_plus", 36, 36), tex("powernodeon", 100, 100));
    slot->setFontName(GameConfig::MAIN_FONT);
    slot->setFontSize(18);
    slot->setFontColor(0xffffff);
    slot->setEnabled(false);
    EXPECT_EQ(slot->mPowerData, first);
    EXPECT_EQ(slot->mPowerData->iconTextureName, "4way");

    auto freeze = std::make_shared<PowerUpDataVO>();
    freeze->type = 0;
    freeze->count = 3;
    freeze->iconTextureName = "Freeze";
    auto icon = tex("Freeze_Small", 64, 64);
    slot->setText(std::to_string(freeze->count));
    slot->updateIcon(icon);
    slot->updatePowerData(freeze);
    slot->setEnabled(true);
    EXPECT_EQ(slot->text(), "3");
    EXPECT_EQ(slot->icon()->texture(), icon);
    EXPECT_DOUBLE_EQ(slot->icon()->x(), 18);

    int typeSeen = -1;
    slot->addEventListener(ButtonBase::TRIGGERED, plat::ListenerKey::named(this, "p"), [&](plat::Event& e) {
        typeSeen = static_cast<PowerUpButton*>(e.currentTarget())->mPowerData->type;
    });
    place(slot);
    h.touchBegin(150, 150);
    EXPECT_DOUBLE_EQ(slot->activeNode()->alpha(), 1) << "the active node shows while pressed";
    h.touchEnd(150, 150);
    EXPECT_DOUBLE_EQ(slot->activeNode()->alpha(), 0);
    EXPECT_EQ(typeSeen, 0);
    EXPECT_EQ(slot->mPowerData, freeze);
}

TEST_F(ControlsTest, PowerUpHighlightPlaysOnlyOnItsTypeAndEnds) {
    auto data = std::make_shared<PowerUpDataVO>();
    data->type = 2;
    PowerUpButton slot(tex("powernode", 100, 100), tex("Undo_Small", 64, 64), data, tex("plus", 36, 36),
                       tex("powernodeon", 100, 100));
    slot.playColorAnim(1, 2);
    EXPECT_FALSE(slot.isHighlighted());
    EXPECT_FALSE(plat::TweenEngine::main().isTweening(slot.activeNode().get()));
    slot.playColorAnim(2, 2);
    EXPECT_TRUE(slot.isHighlighted());
    h.advance(500);
    EXPECT_GT(slot.activeNode()->alpha(), 0.5);
    EXPECT_NE(slot.icon()->color(), 0xffffffu);
    h.advance(1600);
    EXPECT_FALSE(slot.isHighlighted());
    EXPECT_DOUBLE_EQ(slot.activeNode()->alpha(), 0);
    EXPECT_EQ(slot.icon()->color(), 0xffffffu);
    // Played again before it ends: it starts over rather than stacking.
    slot.playColorAnim(2, 1);
    h.advance(300);
    slot.playColorAnim(2, 1);
    h.advance(1100);
    EXPECT_FALSE(slot.isHighlighted());
    EXPECT_EQ(plat::TweenEngine::main().tweensOf(slot.icon().get()).size(), 0u);
}

TEST_F(ControlsTest, BuyButtonLaysOutCaptionCoinAndPriceInARow) {
    BuyPowerupButton b(tex("popup_button_bg1", 340, 120), tex("obj_coin_front", 80, 80), "Buy for", 5);
    EXPECT_EQ(b.captionField()->text(), "Buy for");
    EXPECT_EQ(b.priceField()->text(), "5");
    EXPECT_LT(b.captionField()->x() + b.captionField()->width(), b.coin()->x() + 0.01);
    EXPECT_LT(b.coin()->x() + b.coin()->width(), b.priceField()->x() + 0.01);
    EXPECT_GE(b.captionField()->x(), 0);
    EXPECT_LE(b.priceField()->x() + b.priceField()->width(), 340);
    EXPECT_DOUBLE_EQ(b.width(), 340);
}

TEST_F(ControlsTest, SwitchButtonFlipsItsTexture) {
    auto on = tex("on"), off = tex("off");
    auto s = std::make_shared<SwitchButton>(on, off);
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(s->shownTexture(), on);
    std::vector<bool> inside;
    s->addEventListener(ButtonBase::TRIGGERED, plat::ListenerKey::named(this, "s"),
                        [&](plat::Event&) { inside.push_back(s->isOn()); });
    place(s);
    h.tap(150, 120);
    EXPECT_EQ(s->shownTexture(), off);
    h.tap(150, 120);
    EXPECT_EQ(inside, (std::vector<bool>{false, true}));
}

}  // namespace
